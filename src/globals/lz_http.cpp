/*
 * Runs HTTP requests over libcurl. Perform reads the settings once per request and calls Transfer
 * once per hop, following redirects itself: it switches the method and drops the custom headers
 * once the host changes. Transfer builds a fresh easy handle with its headers, TLS checks and size
 * cap, and runs it through performCancellable, a multi-handle loop that checks the client's
 * cancelled_ flag. It then sorts the outcome into an HttpResult. HostIsLoopback resolves a name
 * and requires every address found to be a loopback one.
 */
#include "lz_http.h"

#include <curl/curl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QString>
#include <algorithm>
#include <memory>
#include <mutex>

#include "lz_globals.h"
#include "lz_strings.h"

namespace gs {

namespace {

const char* const KAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const char* const KUserAgent = "glossmith";

// A header line cannot be split into two: line breaks in a name or value
// are dropped.
std::string oneLine(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// Where an answer's bytes go, up to the cap.
struct BodySink {
  // Points at the result's body and holds the answer cap; collectBody sets overflowed so that
  // Transfer can report TooLarge rather than a network error.
  std::string* body;
  long long cap;
  bool overflowed = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<BodySink*>(target);
  const size_t bytes = size * count;
  // With a cap of 10, a body of 8 and a chunk of 4, 12 > 10: nothing of the chunk is kept.
  // Returning fewer bytes than offered makes libcurl fail the transfer.
  if (static_cast<long long>(sink->body->size() + bytes) > sink->cap) {
    sink->overflowed = true;
    return 0;  // libcurl ends the transfer
  }
  sink->body->append(data, bytes);
  return bytes;
}

// Ends the transfer once the client is cancelled (libcurl asks at least
// once a second, also while nothing arrives).
int stopWhenCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
  return static_cast<std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

// Runs the transfer as curl_easy_perform would, but looks at Cancelled
// at least every 100 ms even while the server sends nothing (the progress
// callback alone may wait a second for that).
CURLcode performCancellable(CURL* c, const std::atomic<bool>& Cancelled) {
  const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
  // Without a multi handle the transfer falls back to a blocking run, where only the progress
  // callback can notice a cancel.
  if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return curl_easy_perform(c);
  CURLcode code = CURLE_OK;
  // Each round moves the transfer on, stops once nothing is running, checks the flag, then waits
  // at most 100 ms for activity.
  for (int running = 1; running;) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    if (!running) break;
    if (Cancelled.load()) {
      code = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
  }
  int left = 0;
  // A finished transfer's own result replaces code. A transfer broken off by the cancel check has
  // no DONE message, so CURLE_ABORTED_BY_CALLBACK stays.
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
    if (message->msg == CURLMSG_DONE && message->easy_handle == c) code = message->data.result;
  // The easy handle leaves the multi handle before the multi handle is cleaned up, so the caller
  // can still read its info and clean it up.
  curl_multi_remove_handle(multi.get(), c);
  return code;
}

// "64 MB", "0.5 MB".
std::string megabytesText(long long bytes) {
  // For example, 64 << 20 bytes gives "64 MB" and 524288 gives "0.5 MB". 'g' with 6 keeps at most
  // six significant digits.
  return QString::number(static_cast<double>(bytes) / (1 << 20), 'g', 6).toStdString() + " MB";
}

// The host of an address, lower case; empty when it has none.
std::string hostOf(const std::string& url) {
  std::string host;
  if (CURLU* u = curl_url()) {
    char* part = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
      // The host is lower-cased, so "Example.ORG" and "example.org" count as one host in Perform's
      // comparison.
      host = QString::fromUtf8(part).toLower().toStdString();
      curl_free(part);
    }
    curl_url_cleanup(u);
  }
  return host;
}

// Keeps the last status line ("HTTP/1.1 404 Not Found") for messages.
size_t collectStatusLine(char* data, size_t size, size_t count, void* target) {
  const std::string line(data, size * count);
  // Every header line passes through here, but only lines starting with "HTTP/" are kept. A later
  // status line, such as the one after an interim 100 answer, overwrites an earlier one.
  if (line.rfind("HTTP/", 0) == 0) *static_cast<std::string*>(target) = TrimBlanks(line);
  // Returning the full size lets the transfer go on.
  return size * count;
}

// A positive number of seconds ("0.5" too); anything else gives fallback.
double secondsOr(const std::string& text, double fallback) {
  bool ok = false;
  const double value = QString::fromStdString(TrimBlanks(text)).toDouble(&ok);
  // An empty text, "abc", "0" and "-3" all give fallback; "0.5" gives 0.5.
  return ok && value > 0 ? value : fallback;
}

// At least 1 ms: 0.0001 s would round to 0, which libcurl reads as no time-out at all.
long milliseconds(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000)); }

bool isTlsError(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED: return true;
    default: return false;
  }
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

bool isLoopbackAddress(const sockaddr* address) {
  if (address->sa_family == AF_INET)
    return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
  if (address->sa_family == AF_INET6) {
    const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    return IN6_IS_ADDR_LOOPBACK(&a) || (IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127);
  }
  return false;
}

}  // namespace

bool HostIsLoopback(const std::string& Host) {
  std::string host = Host;
  // "[::1]" becomes "::1", since the resolver takes no brackets.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) return false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  bool loopback = true;
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next)
    if (!isLoopbackAddress(a->ai_addr)) loopback = false;
  freeaddrinfo(found);
  return loopback;
}

std::string HttpErrorKindName(HttpErrorKind Kind) {
  switch (Kind) {
    case HttpErrorKind::None: return "None";
    case HttpErrorKind::HttpError: return "HttpError";
    case HttpErrorKind::NetworkError: return "NetworkError";
    case HttpErrorKind::TlsError: return "TlsError";
    case HttpErrorKind::Timeout: return "Timeout";
    case HttpErrorKind::TooLarge: return "TooLarge";
    case HttpErrorKind::Cancelled: return "Cancelled";
  }
  // Reached only for a value outside the enumerators.
  return "None";
}

HttpSettings HttpSettingsFromStore() {
  HttpSettings settings;
  settings.connectTimeoutSeconds = secondsOr(GetConfVal(KHttpConnectTimeoutKey), settings.connectTimeoutSeconds);
  settings.totalTimeoutSeconds = secondsOr(GetConfVal(KHttpTimeoutKey), settings.totalTimeoutSeconds);
  settings.caFile = TrimBlanks(GetConfVal(KHttpCAFileKey));
  // The seconds parser is reused for the cap; its fallback of 0 leaves the default of 64 MB. "0.5"
  // gives 524288 bytes, and a tiny fraction is raised to 1 byte.
  const double megabytes = secondsOr(GetConfVal(KHttpMaxAnswerKey), 0);
  if (megabytes > 0) settings.maxAnswerBytes = std::max(1LL, static_cast<long long>(megabytes * (1 << 20)));
  return settings;
}

void HttpClient::AddCustomHeader(const std::string& Name, const std::string& Value) {
  customHeaders_.emplace_back(oneLine(Name), oneLine(Value));
}

HttpClient::HttpClient() = default;

HttpResult HttpClient::Get(const std::string& Url) { return Perform("GET", Url, nullptr); }
HttpResult HttpClient::Post(const std::string& Url, const std::string& Body) { return Perform("POST", Url, &Body); }
HttpResult HttpClient::Put(const std::string& Url, const std::string& Body) { return Perform("PUT", Url, &Body); }
HttpResult HttpClient::Delete(const std::string& Url) { return Perform("DELETE", Url, nullptr); }

HttpResult HttpClient::Perform(const char* Method, const std::string& Url, const std::string* Body) {
  // libcurl starts with the first request, not with every window that
  // holds a client (its start costs a window's creation milliseconds).
  static std::once_flag initialised;
  // call_once runs the global start exactly once, even when several threads make their first
  // request together.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // The flag is cleared as each request starts, so a Cancel made before the request is discarded.
  cancelled_ = false;
  const HttpSettings settings = HttpSettingsFromStore();
  // Redirects are followed here rather than by libcurl, which would send
  // the custom headers on to whatever host the server names.
  const std::string firstHost = hostOf(Url);
  std::string method = Method, url = Url;
  bool withCustomHeaders = true;
  // With maxRedirects_ 2, hops 0 and 1 follow their redirects. The third answer's redirect finds
  // hops == 2 and fails. With 0, Transfer never fills redirect, so the first result returns.
  for (long hops = 0;; ++hops) {
    std::string redirect;
    HttpResult result = Transfer(method.c_str(), url, Body, withCustomHeaders, settings, redirect);
    if (redirect.empty()) return result;
    if (hops >= maxRedirects_) {
      // A fresh result drops the status and body of the last 3xx answer.
      result = HttpResult();
      result.kind = HttpErrorKind::NetworkError;
      result.error = "Maximum (" + std::to_string(maxRedirects_) + ") redirects followed";
      return result;
    }
    // Once cleared, the flag never comes back, even when a later hop returns to the first host.
    if (hostOf(redirect) != firstHost) withCustomHeaders = false;
    // As browsers do: 303, and 301 or 302 after a POST, fetch the new address.
    if (result.status == 303 || ((result.status == 301 || result.status == 302) && method == "POST")) {
      method = "GET";
      // Only this local pointer is cleared; the caller's body string is untouched.
      Body = nullptr;
    }
    url = redirect;
  }
}

HttpResult HttpClient::Transfer(const char* Method, const std::string& Url, const std::string* Body,
                                bool WithCustomHeaders, const HttpSettings& Settings, std::string& Redirect) {
  HttpResult result;
  // The handle is cleaned up on every return from this method.
  const CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.kind = HttpErrorKind::NetworkError;
    result.error = "The HTTP client could not be started";
    return result;
  }
  CURL* c = curl.get();
  // Zero-filled, so a first byte of 0 afterwards means libcurl wrote no message.
  char errorText[CURL_ERROR_SIZE] = {0};
  std::string statusLine;

  HeaderList headers(nullptr, curl_slist_free_all);
  const auto addHeader = [&headers](const std::string& line) {
    // Appending can give a new list head, so ownership passes out through release and back in
    // through reset.
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  };
  addHeader(std::string("Accept: ") + KAccept);
  if (!contentType_.empty()) addHeader("Content-Type: " + contentType_);
  else if (Body) addHeader("Content-Type:");  // no form encoding of its own
  if (!transferEncoding_.empty()) addHeader("Transfer-Encoding: " + transferEncoding_);
  // libcurl would otherwise ask the server to confirm a large body first.
  addHeader("Expect:");
  // The custom headers come after the fixed ones and are left out entirely on a hop to another
  // host.
  if (WithCustomHeaders)
    for (const auto& [name, value] : customHeaders_) addHeader(name + ": " + value);

  BodySink sink{&result.body, Settings.maxAnswerBytes};
  curl_easy_setopt(c, CURLOPT_URL, Url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Perform follows redirects itself; libcurl must not.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // No signals are used for time-outs, which libcurl needs when requests run on several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, userAgent_.empty() ? KUserAgent : userAgent_.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(Settings.connectTimeoutSeconds));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, milliseconds(Settings.totalTimeoutSeconds));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!Settings.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, Settings.caFile.c_str());
  // errorText lives until the handle is cleaned up at this method's return.
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  // A declared length over the cap is refused before any byte is read.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Settings.maxAnswerBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  // The transfer-info callback is only called when progress reporting is switched on.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &cancelled_);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, collectStatusLine);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &statusLine);
  if (Body) {
    // libcurl does not copy these fields: the caller's string has to outlive the transfer. The
    // explicit size sends bodies containing zero bytes in full.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, Body->data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Body->size()));
  }
  // A GET without a body is reset to a plain GET. A POST already follows from POSTFIELDS. PUT and
  // DELETE are sent by name, with the body, if any, sent as for a POST.
  if (std::string(Method) == "GET" && !Body) curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  else if (std::string(Method) != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, Method);

  const CURLcode code = performCancellable(c, cancelled_);
  // status stays 0 when no answer arrived.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  // Both ways of exceeding the cap end here first: the write callback refusing a chunk, or libcurl
  // refusing a declared length. The partial body is dropped.
  if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
    result.body.clear();
    result.kind = HttpErrorKind::TooLarge;
    result.error = "the answer is larger than " + megabytesText(Settings.maxAnswerBytes) + " (setting " +
                   KHttpMaxAnswerKey + ")";
    return result;
  }
  if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.body.clear();
    result.kind = HttpErrorKind::Cancelled;
    result.error = "the request was cancelled";
    return result;
  }
  if (code != CURLE_OK) {
    result.kind = code == CURLE_OPERATION_TIMEDOUT ? HttpErrorKind::Timeout
                  : isTlsError(code)               ? HttpErrorKind::TlsError
                                                   : HttpErrorKind::NetworkError;
    // libcurl's own message is preferred, being more specific than the generic text for the code.
    result.error = errorText[0] ? TrimBlanks(std::string_view(errorText)) : std::string(curl_easy_strerror(code));
    return result;
  }
  // A non-2xx answer keeps its body for the caller.
  if (result.status < 200 || result.status > 299) {
    result.kind = HttpErrorKind::HttpError;
    // "HTTP/1.1 404 Not Found" reads "404 Not Found".
    const size_t blank = statusLine.find(' ');
    result.error = blank == std::string::npos ? "HTTP status " + std::to_string(result.status)
                                              : statusLine.substr(blank + 1);
    if (result.status >= 300 && result.status <= 399 && maxRedirects_ == 0) {
      result.error += " (redirects are not followed)";
    } else if (result.status >= 300 && result.status <= 399) {
      const char* location = nullptr;
      // CURLINFO_REDIRECT_URL gives the Location resolved to an absolute address, even though
      // libcurl follows nothing here.
      curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
      if (location) Redirect = location;
      const QString scheme = QString::fromStdString(Redirect).section(':', 0, 0).toLower();
      if (!Redirect.empty() && scheme != "http" && scheme != "https") {
        Redirect.clear();
        result.kind = HttpErrorKind::NetworkError;
        result.error = "a redirect to an address that is not http or https was refused";
      }
    }
    // A 3xx answer without a Location leaves Redirect empty, so Perform returns this HTTP error as
    // it is.
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace gs
