// A remote dictionary service for tests and trials, on cpp-httplib at
// 127.0.0.1 on a free port. It speaks the whole protocol of the dictionary
// window (queries, records, identifier checks, header, statistics), checks
// the "autho" header against one account, records every request as it came
// and can be told to fail the next requests (a status, a redirect, a delay,
// a body of its choice). The HTTPS variant makes a self-signed certificate
// for 127.0.0.1 when it starts.
//
// Queries: the q parameter is matched against each record's headword (the
// text of its first orth, or of its first quote for an example): a record
// is listed when its headword begins with q; "*" or an empty q lists every
// record. Records answer as <result id=".." type="..">, a TAB and the
// record, inside <results xml:space="preserve">; type is the record's root
// element name ("entry", "cit").
#pragma once

#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace gs::test {

struct RecordedRequest {
  std::string method;
  // The request target as sent: path and query, still percent-encoded.
  std::string target;
  std::multimap<std::string, std::string> headers;
  std::string body;
  // The value of a header (names compared without case); empty when absent.
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
};

// What the next requests get instead of the service's own answer.
struct ScriptedAnswer {
  int status = 200;
  // A Location header (with a 3xx status).
  std::string location;
  // Waits this long before answering.
  int delayMs = 0;
  // The body sent; without one the service answers as usual but with the
  // status above.
  std::optional<std::string> body;
  // With a body: sends it over and over, chunked (no length declared),
  // until this many bytes went out or the client hung up, as a server
  // pushing an endless answer does.
  long long streamBytes = 0;
};

class DictTestServer {
 public:
  enum class Transport { Http, Https };

  explicit DictTestServer(Transport transport = Transport::Http);
  ~DictTestServer();
  DictTestServer(const DictTestServer&) = delete;
  DictTestServer& operator=(const DictTestServer&) = delete;

  // "http://127.0.0.1:<port>" (or https).
  std::string BaseUrl() const;
  int Port() const { return port_; }
  // The PEM file of the HTTPS variant's certificate; empty for HTTP.
  std::string CertificateFile() const { return certFile_; }

  // The one account whose "autho" header (user ":" upper-case SHA-256 hex
  // of the password) the service accepts.
  void SetAccount(const std::string& user, const std::string& password);
  static std::string PasswordHash(const std::string& password);

  // Records of a table, by their xml:id; a record without one is refused.
  void AddRecord(const std::string& table, const std::string& xml);
  std::optional<std::string> Record(const std::string& table, const std::string& id) const;
  std::vector<std::string> RecordIds(const std::string& table) const;
  void SetHeader(const std::string& table, const std::string& xml);
  std::string Header(const std::string& table) const;
  // The statistics answer; without one the service counts its records.
  void SetStatistics(const std::string& table, const std::string& text);

  // The next count requests get answer instead of the service's own.
  void ScriptNext(const ScriptedAnswer& answer, int count = 1);
  // A fixed answer for every request of a path (the target without its
  // query), before the service's own: pages of other services (place
  // names, web pages) from the same server.
  void SetPage(const std::string& path, const std::string& body, const std::string& contentType = "text/xml");

  // The bytes streamed answers sent so far.
  long long StreamedBytes() const { return streamed_; }
  // The streamed answers still being sent: one ends when it is sent whole
  // or when its client no longer takes it.
  int StreamsUnderWay() const { return streaming_; }

  std::vector<RecordedRequest> Requests() const;
  void ClearRequests();

 private:
  struct Table {
    // id -> record, in the order they came.
    std::vector<std::pair<std::string, std::string>> records;
    std::string header;
    std::optional<std::string> statistics;
    std::vector<std::pair<std::string, std::string>>::iterator find(const std::string& id);
  };
  void Handle(const httplib::Request& req, httplib::Response& res);
  void Serve(const std::string& method, const std::vector<std::string>& segments,
             const std::map<std::string, std::string>& query, const std::string& body, const std::string& autho,
             httplib::Response& res);
  bool Authorised(const std::string& autho) const;
  void MakeCertificate();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  Transport transport_;
  QTemporaryDir certDir_;
  std::string certFile_, keyFile_;
  std::atomic<bool> stopping_{false};
  std::atomic<long long> streamed_{0};
  std::atomic<int> streaming_{0};

  mutable std::mutex mutex_;
  std::map<std::string, Table> tables_;
  std::string user_, hash_;
  std::vector<ScriptedAnswer> script_;
  std::map<std::string, std::pair<std::string, std::string>> pages_;  // path -> body, type
  std::vector<RecordedRequest> requests_;
};

}  // namespace gs::test
