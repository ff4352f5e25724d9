// The program's one HTTP(S) client, over libcurl: the remote dictionary
// service, the place-name look-ups and the macro language's web requests
// all go through it.
//
// What every request does:
// - TLS verifies the peer's certificate and host name against the system's
//   certificate authorities (or the file the settings name), TLS 1.2 or
//   newer; only http and https addresses are accepted;
// - redirects are not followed unless the client is told to (then at most
//   the given number, to http and https addresses only): a 3xx answer is
//   an HTTP error; custom headers (credentials among them) go only to the
//   host first asked, never along a redirect to another host;
// - an answer longer than the settings' cap is cut off there and fails as
//   TooLarge (64 MB when unset), so a server cannot fill the memory;
// - no cookies are kept; the connect and total time-outs come from the
//   settings store in seconds, fractions allowed (15 and 120 when unset);
// - nothing is logged: header values (which may carry credentials) never
//   leave the client.
//
// A client keeps its custom headers, content type and transfer encoding
// from one request to the next until they are changed.
#pragma once

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace gs {

enum class HttpErrorKind { None, HttpError, NetworkError, TlsError, Timeout, TooLarge, Cancelled };

// The name of an error kind as messages show it ("HttpError", "Timeout").
std::string HttpErrorKindName(HttpErrorKind Kind);

struct HttpResult {
  // The transfer completed and the status is in 200..299.
  bool ok = false;
  // The HTTP status; 0 when no answer arrived.
  long status = 0;
  // The answer's bytes as they came (also the body of an error answer).
  std::string body;
  HttpErrorKind kind = HttpErrorKind::None;
  // What went wrong, for messages ("404 Not Found", "Connection refused").
  std::string error;
};

struct HttpSettings {
  double connectTimeoutSeconds = 15;
  double totalTimeoutSeconds = 120;
  // A PEM file of certificate authorities to trust instead of the
  // system's; empty for the system's.
  std::string caFile;
  // The most bytes an answer may have.
  long long maxAnswerBytes = 64LL << 20;
};

// The settings store's keys of the client.
inline const char* const KHttpConnectTimeoutKey = "http.connectTimeoutSeconds";
inline const char* const KHttpTimeoutKey = "http.timeoutSeconds";
inline const char* const KHttpCAFileKey = "http.caFile";
// The answer cap in megabytes, fractions allowed.
inline const char* const KHttpMaxAnswerKey = "http.maxAnswerMB";

// The client settings as the settings store holds them now; unset or
// invalid numbers give the defaults.
HttpSettings HttpSettingsFromStore();

// True when Host (a name, or an address as written, IPv6 in brackets or
// not) leads only to loopback addresses, so that a request to it never
// leaves the machine: decided by what the system's resolver gives, not by
// how the name reads ("127.example.org" is a name like any other). A name
// that does not resolve is no loopback host.
bool HostIsLoopback(const std::string& Host);

class HttpClient {
 public:
  HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void ClearCustomHeaders() { customHeaders_.clear(); }
  void AddCustomHeader(const std::string& Name, const std::string& Value);
  const std::vector<std::pair<std::string, std::string>>& CustomHeaders() const { return customHeaders_; }
  // Sent as "Content-Type" when not empty.
  void SetContentType(const std::string& Value) { contentType_ = Value; }
  const std::string& ContentType() const { return contentType_; }
  // Sent as "Transfer-Encoding" when not empty.
  void SetTransferEncoding(const std::string& Value) { transferEncoding_ = Value; }
  const std::string& TransferEncoding() const { return transferEncoding_; }
  // Follows up to MaxRedirects redirects (0: none, the default); a longer
  // chain, a loop included, is a NetworkError.
  void SetFollowRedirects(long MaxRedirects) { maxRedirects_ = MaxRedirects; }
  // The "User-Agent" sent; the program's name when empty.
  void SetUserAgent(const std::string& Value) { userAgent_ = Value; }

  // Each request reads the settings store for its time-outs and
  // certificate authorities.
  HttpResult Get(const std::string& Url);
  HttpResult Post(const std::string& Url, const std::string& Body);
  HttpResult Put(const std::string& Url, const std::string& Body);
  HttpResult Delete(const std::string& Url);

  // Ends the request under way (from any thread) within a fraction of a
  // second: it fails as Cancelled and receives nothing more. The next
  // request starts afresh.
  void Cancel() { cancelled_ = true; }

 private:
  HttpResult Perform(const char* Method, const std::string& Url, const std::string* Body);
  // One request without following redirects; Redirect gets the address a
  // 3xx answer names.
  HttpResult Transfer(const char* Method, const std::string& Url, const std::string* Body, bool WithCustomHeaders,
                      const HttpSettings& Settings, std::string& Redirect);

  std::vector<std::pair<std::string, std::string>> customHeaders_;
  std::string contentType_;
  std::string transferEncoding_;
  long maxRedirects_ = 0;
  std::string userAgent_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace gs
