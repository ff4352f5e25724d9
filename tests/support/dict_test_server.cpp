#include "dict_test_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QCryptographicHash>
#include <cctype>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <stdexcept>

namespace gs::test {

namespace {

// Returns a hex digit's value, or -1 so the caller can reject a malformed escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// %XX sequences decoded; everything else (a "+" too) as it stands.
std::string percentDecoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Both digits must exist and be hex; "%4" at the end or "%zz" is copied as it stands. Example:
    // "a%41b" decodes 4*16+1=65 to 'A', skips two places and gives "aAb".
    if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Always returns at least one part, and empty input gives one empty string. Adjacent or trailing
// separators give empty parts, so "/kvr/t/" gives "", "kvr", "t", "".
std::vector<std::string> split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(separator, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// Returns the text between the first `first` and the next `last` after it. It is empty when either
// is missing, so a missing value and an empty one look the same.
std::string between(const std::string& s, const std::string& first, const std::string& last) {
  const size_t a = s.find(first);
  if (a == std::string::npos) return {};
  const size_t from = a + first.size();
  const size_t b = s.find(last, from);
  return b == std::string::npos ? std::string() : s.substr(from, b - from);
}

// Drops everything from each '<' through the next '>'; entities such as &amp; stay encoded.
std::string withoutTags(const std::string& s) {
  std::string out;
  bool inTag = false;
  for (char c : s) {
    if (c == '<') inTag = true;
    if (!inTag) out += c;
    if (c == '>') inTag = false;
  }
  return out;
}

// The text of the first element Name in a record.
std::string elementText(const std::string& xml, const std::string& name) {
  // "<name>" is tried first, then "<name " so an element with attributes also matches; "<orthX>"
  // matches neither.
  size_t start = xml.find("<" + name + ">");
  if (start == std::string::npos) start = xml.find("<" + name + " ");
  if (start == std::string::npos) return {};
  const size_t open = xml.find('>', start);
  // The search for the close starts at the end of the opening tag, so nested elements of the same
  // name end at the inner close.
  const size_t close = xml.find("</" + name, open);
  if (open == std::string::npos || close == std::string::npos) return {};
  // Inner tags are stripped, so "<orth>ab<hi>c</hi></orth>" gives "abc".
  return withoutTags(xml.substr(open + 1, close - open - 1));
}

// Takes the first xml:id attribute anywhere in the text, not only one on the root.
std::string recordId(const std::string& xml) { return between(xml, "xml:id=\"", "\""); }

// The root element's name of a record ("entry", "cit").
std::string recordType(const std::string& xml) {
  // Skips "<?" declarations and "<!" comments or doctypes to reach the first start tag.
  size_t i = xml.find('<');
  while (i != std::string::npos && i + 1 < xml.size() && (xml[i + 1] == '?' || xml[i + 1] == '!'))
    i = xml.find('<', i + 1);
  if (i == std::string::npos) return {};
  // The name ends at a space, slash, '>', tab or line break. "<tei:entry xml:id=.." gives
  // "tei:entry", and the prefix is then dropped to leave "entry".
  const size_t end = xml.find_first_of(" />\t\r\n", i + 1);
  std::string name = xml.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
  const size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Used as the prefix-match key for the q parameter of queries.
std::string headword(const std::string& xml) {
  const std::string orth = elementText(xml, "orth");
  return orth.empty() ? elementText(xml, "quote") : orth;
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  // Each search resumes after the previous match, so overlaps count once: "aa" in "aaaa" counts 2.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Compares ASCII letters without case; the cast to unsigned char keeps tolower defined for bytes
// above 127.
bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Returns the first match in multimap key order, so only one value of a repeated header is
// returned.
std::string RecordedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (sameName(key, name)) return value;
  return {};
}

bool RecordedRequest::hasHeader(const std::string& name) const {
  for (const auto& entry : headers)
    if (sameName(entry.first, name)) return true;
  return false;
}

// Linear search over a vector, so records keep the order they arrived in, which query results
// reproduce.
std::vector<std::pair<std::string, std::string>>::iterator DictTestServer::Table::find(const std::string& id) {
  for (auto it = records.begin(); it != records.end(); ++it)
    if (it->first == id) return it;
  return records.end();
}

DictTestServer::DictTestServer(Transport transport) : transport_(transport) {
  // The certificate and key files must be on disk before SSLServer loads them by path.
  if (transport_ == Transport::Https) {
    MakeCertificate();
    server_ = std::make_unique<httplib::SSLServer>(certFile_.c_str(), keyFile_.c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  // One catch-all handler for the four methods puts all routing in Handle.
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Delete(".*", handler);
  // Port choice is left to the system; a non-positive result means binding failed.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server could not bind to 127.0.0.1");
  // listen_after_bind blocks, so it gets its own thread, and the loop below waits until the server
  // runs so tests can send requests as soon as the constructor returns.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

DictTestServer::~DictTestServer() {
  // Set before stop() so that delays and chunk providers running in handlers end early and the
  // join does not wait out whole delays or streams.
  stopping_ = true;
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string DictTestServer::BaseUrl() const {
  return std::string(transport_ == Transport::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string DictTestServer::PasswordHash(const std::string& password) {
  // Hex of the SHA-256 of the raw password bytes, in upper case (64 characters), the form
  // Authorised compares against.
  return QCryptographicHash::hash(QByteArray::fromStdString(password), QCryptographicHash::Sha256)
      .toHex()
      .toUpper()
      .toStdString();
}

void DictTestServer::SetAccount(const std::string& user, const std::string& password) {
  const std::lock_guard lock(mutex_);
  user_ = user;
  hash_ = PasswordHash(password);
}

void DictTestServer::AddRecord(const std::string& table, const std::string& xml) {
  const std::lock_guard lock(mutex_);
  const std::string id = recordId(xml);
  if (id.empty()) throw std::invalid_argument("a record needs an xml:id");
  // The table is created on demand. An existing id is overwritten in place, keeping its position,
  // and a new id is appended.
  Table& t = tables_[table];
  const auto found = t.find(id);
  if (found != t.records.end())
    found->second = xml;
  else
    t.records.emplace_back(id, xml);
}

std::optional<std::string> DictTestServer::Record(const std::string& table, const std::string& id) const {
  const std::lock_guard lock(mutex_);
  // Unlike AddRecord, this never creates a table; an unknown table or id gives nullopt.
  const auto t = tables_.find(table);
  if (t == tables_.end()) return std::nullopt;
  for (const auto& [key, xml] : t->second.records)
    if (key == id) return xml;
  return std::nullopt;
}

std::vector<std::string> DictTestServer::RecordIds(const std::string& table) const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> ids;
  const auto t = tables_.find(table);
  if (t != tables_.end())
    for (const auto& record : t->second.records) ids.push_back(record.first);
  return ids;
}

void DictTestServer::SetHeader(const std::string& table, const std::string& xml) {
  const std::lock_guard lock(mutex_);
  tables_[table].header = xml;
}

std::string DictTestServer::Header(const std::string& table) const {
  const std::lock_guard lock(mutex_);
  const auto t = tables_.find(table);
  return t == tables_.end() ? std::string() : t->second.header;
}

void DictTestServer::SetStatistics(const std::string& table, const std::string& text) {
  const std::lock_guard lock(mutex_);
  tables_[table].statistics = text;
}

void DictTestServer::ScriptNext(const ScriptedAnswer& answer, int count) {
  const std::lock_guard lock(mutex_);
  // Queues count copies, or nothing for zero or less; Handle consumes one per request, first in
  // first out.
  for (int i = 0; i < count; ++i) script_.push_back(answer);
}

void DictTestServer::SetPage(const std::string& path, const std::string& body, const std::string& contentType) {
  const std::lock_guard lock(mutex_);
  // The key is matched exactly against the target up to '?', still percent-encoded.
  pages_[path] = {body, contentType};
}

std::vector<RecordedRequest> DictTestServer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void DictTestServer::ClearRequests() {
  const std::lock_guard lock(mutex_);
  requests_.clear();
}

bool DictTestServer::Authorised(const std::string& autho) const {
  // An empty user means no account, so every /kvr request gets 401 until SetAccount. This is
  // called from Serve with mutex_ held.
  return !user_.empty() && autho == user_ + ":" + hash_;
}

void DictTestServer::Handle(const httplib::Request& req, httplib::Response& res) {
  std::optional<ScriptedAnswer> scripted;
  {
    const std::lock_guard lock(mutex_);
    // The request is logged before any script or routing, so scripted failures are logged too.
    RecordedRequest recorded{req.method, req.target, {}, req.body};
    for (const auto& [name, value] : req.headers) recorded.headers.emplace(name, value);
    requests_.push_back(std::move(recorded));
    if (!script_.empty()) {
      scripted = script_.front();
      // Exactly one entry is used per request, whatever route it would take.
      script_.erase(script_.begin());
    }
  }
  // The wait runs without the lock so other requests go on. It polls every 10 ms so the destructor
  // can cut it short.
  if (scripted && scripted->delayMs > 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(scripted->delayMs);
    while (!stopping_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (scripted && scripted->body && scripted->streamBytes > 0) {
    res.status = scripted->status;
    // An empty body would write nothing per chunk, so 65536 'x' bytes are sent instead.
    const std::string piece = scripted->body->empty() ? std::string(65536, 'x') : *scripted->body;
    ++streaming_;
    res.set_chunked_content_provider(
        "text/xml",
        [this, piece, left = scripted->streamBytes](size_t, httplib::DataSink& sink) mutable {
          if (stopping_ || left <= 0) {
            sink.done();
            return true;
          }
          const size_t n = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(piece.size())));
          // A failed write means the client has gone; returning false ends the stream.
          if (!sink.write(piece.data(), n)) return false;
          left -= static_cast<long long>(n);
          streamed_ += static_cast<long long>(n);
          return true;
        },
        [this](bool) { --streaming_; });
    return;
  }
  if (scripted && scripted->body) {
    // A body without streaming replaces the service's answer entirely.
    res.status = scripted->status;
    if (!scripted->location.empty()) res.set_header("Location", scripted->location);
    res.set_content(*scripted->body, "text/xml");
    return;
  }

  const std::string& target = req.target;
  const size_t question = target.find('?');
  {
    const std::lock_guard lock(mutex_);
    // Pages come before the /kvr routes; a scripted answer without a body changes only their
    // status.
    const auto page = pages_.find(target.substr(0, question));
    if (page != pages_.end()) {
      res.status = scripted ? scripted->status : 200;
      res.set_content(page->second.first, page->second.second);
      return;
    }
  }
  std::vector<std::string> segments;
  // Empty segments are dropped, so "//kvr/t/" equals "/kvr/t". Decoding comes after splitting, so
  // an encoded "%2F" stays inside one segment.
  for (const std::string& piece : split(target.substr(0, question), '/'))
    if (!piece.empty()) segments.push_back(percentDecoded(piece));
  std::map<std::string, std::string> query;
  if (question != std::string::npos) {
    for (const std::string& pair : split(target.substr(question + 1), '&')) {
      const size_t equals = pair.find('=');
      // A key without '=' maps to an empty value; a repeated key keeps its last value.
      query[percentDecoded(pair.substr(0, equals))] =
          equals == std::string::npos ? std::string() : percentDecoded(pair.substr(equals + 1));
    }
  }
  {
    const std::lock_guard lock(mutex_);
    // Serve runs wholly under the lock because it reads and changes the tables and the account.
    Serve(req.method, segments, query, req.body, req.get_header_value("autho"), res);
  }
  if (scripted) {
    // The service's body stays; only the status and Location are replaced.
    res.status = scripted->status;
    if (!scripted->location.empty()) res.set_header("Location", scripted->location);
  }
}

void DictTestServer::Serve(const std::string& method, const std::vector<std::string>& segments,
                           const std::map<std::string, std::string>& query, const std::string& body,
                           const std::string& autho, httplib::Response& res) {
  // Every answer, plain error text included, is sent as text/xml.
  const auto answer = [&res](int status, const std::string& text) {
    res.status = status;
    res.set_content(text, "text/xml");
  };
  // The id check needs no authorisation and creates no table. For example, GET /kvr_idcheck/t/e1
  // answers 1 when table t holds e1.
  if (segments.size() == 3 && segments[0] == "kvr_idcheck" && method == "GET") {
    auto t = tables_.find(segments[1]);
    const bool taken = t != tables_.end() && t->second.find(segments[2]) != t->second.records.end();
    answer(200, std::string("<results><result>") + (taken ? "1" : "0") + "</result></results>");
    return;
  }
  // Only kvr or kvr_stats with a table name go on; anything else is 404 before authorisation.
  if (segments.empty() || (segments[0] != "kvr" && segments[0] != "kvr_stats") || segments.size() < 2) {
    answer(404, "Not found");
    return;
  }
  if (!Authorised(autho)) {
    answer(401, "Unauthorized");
    return;
  }
  // operator[] creates an empty table for an unknown name, so an authorised query for any table
  // succeeds with no results and leaves that table in place.
  Table& table = tables_[segments[1]];
  if (segments[0] == "kvr_stats") {
    if (segments.size() != 2 || method != "GET") return answer(404, "Not found");
    if (table.statistics) return answer(200, *table.statistics);
    int entries = 0, cits = 0, released = 0;
    for (const auto& record : table.records) {
      const std::string type = recordType(record.second);
      entries += type == "entry";
      cits += type == "cit";
      // A record counts as released when the quoted text "released" appears anywhere in it; each
      // record adds at most one.
      released += countOf(record.second, "\"released\"") > 0;
    }
    // The when attribute is left empty and lines end in CR LF.
    return answer(200, "<change when=\"\">\r\n  <list>\r\n    <measure type=\"entries\" quantity=\"" +
                           std::to_string(entries) + "\"/>\r\n    <measure type=\"cits\" quantity=\"" +
                           std::to_string(cits) + "\"/>\r\n    <measure type=\"released\" quantity=\"" +
                           std::to_string(released) + "\"/>\r\n  </list>\r\n</change>");
  }
  // /kvr/<table>
  if (segments.size() == 2 && method == "GET") {
    const auto q = query.find("q");
    // A missing q acts like an empty one and lists every record.
    const std::string wanted = q == query.end() ? std::string() : q->second;
    std::string results = "<results xml:space=\"preserve\">";
    for (const auto& [id, xml] : table.records) {
      // A case-sensitive prefix test: q "ab" lists headword "abc" but not "Abc" or "cab".
      if (!wanted.empty() && wanted != "*" && headword(xml).rfind(wanted, 0) != 0) continue;
      // The id and type are inserted without escaping.
      results += "<result id=\"" + id + "\" type=\"" + recordType(xml) + "\">\t" + xml + "</result>";
    }
    return answer(200, results + "</results>");
  }
  if (segments.size() == 4 && segments[2] == "header" && segments[3] == "dictHeader") {
    // GET with no header stored answers 404 with an empty body.
    if (method == "GET") return answer(table.header.empty() ? 404 : 200, table.header);
    if (method == "PUT") {
      table.header = body;
      return answer(200, "header stored");
    }
    return answer(405, "Method not allowed");
  }
  // /kvr/<table>/<type>
  if (segments.size() == 3 && method == "POST") {
    // The type segment is not compared with the record's root; an id already present gets 409.
    const std::string id = recordId(body);
    if (id.empty()) return answer(400, "The record has no xml:id");
    if (table.find(id) != table.records.end()) return answer(409, "ID exists: " + id);
    table.records.emplace_back(id, body);
    return answer(201, "created " + id);
  }
  // /kvr/<table>/<type>/<id>
  if (segments.size() == 4) {
    // Any four-segment path other than the header one is taken as <type>/<id>.
    const auto found = table.find(segments[3]);
    if (method == "GET") {
      if (found == table.records.end()) return answer(404, "Not found");
      return answer(200, found->second);
    }
    if (method == "PUT") {
      if (found == table.records.end()) return answer(404, "Not found");
      const std::string id = recordId(body);
      // PUT takes the body's xml:id when it has one, so a record can change its id; otherwise the
      // URL's id stays.
      found->first = id.empty() ? segments[3] : id;
      found->second = body;
      return answer(200, "");
    }
    if (method == "DELETE") {
      if (found == table.records.end()) return answer(404, "Not found");
      table.records.erase(found);
      return answer(200, "deleted " + segments[3]);
    }
  }
  // Other shapes and methods end here, such as POST with four segments or PATCH.
  answer(404, "Not found");
}

void DictTestServer::MakeCertificate() {
  if (!certDir_.isValid()) throw std::runtime_error("no temporary folder for the certificate");
  certFile_ = certDir_.filePath("server.pem").toStdString();
  keyFile_ = certDir_.filePath("server.key").toStdString();
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  if (!key || !cert) throw std::runtime_error("could not make a key for the test certificate");
  // The value 2 means X.509 version 3, which extensions require.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::time(nullptr)));
  // Valid from one hour before now until seven days after.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                             0);
  // Issuer equals subject, and the extension context names the certificate as both, making it
  // self-signed.
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                   std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                   std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
  }
  X509_sign(cert, key, EVP_sha256());
  FILE* certOut = fopen(certFile_.c_str(), "wb");
  FILE* keyOut = fopen(keyFile_.c_str(), "wb");
  // The key is written only when the certificate was; both files are closed whatever happened.
  const bool written = certOut && keyOut && PEM_write_X509(certOut, cert) &&
                       PEM_write_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr);
  if (certOut) fclose(certOut);
  if (keyOut) fclose(keyOut);
  X509_free(cert);
  EVP_PKEY_free(key);
  // Thrown only after the files are closed and both objects freed.
  if (!written) throw std::runtime_error("could not write the test certificate");
}

}  // namespace gs::test
