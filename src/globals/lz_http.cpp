#include "lz_http.h"

#include <curl/curl.h>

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

size_t collectBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Keeps the last status line ("HTTP/1.1 404 Not Found") for messages.
size_t collectStatusLine(char* data, size_t size, size_t count, void* target) {
  const std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) *static_cast<std::string*>(target) = TrimBlanks(line);
  return size * count;
}

// A positive number of seconds ("0.5" too); anything else gives fallback.
double secondsOr(const std::string& text, double fallback) {
  bool ok = false;
  const double value = QString::fromStdString(TrimBlanks(text)).toDouble(&ok);
  return ok && value > 0 ? value : fallback;
}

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

}  // namespace

std::string HttpErrorKindName(HttpErrorKind Kind) {
  switch (Kind) {
    case HttpErrorKind::None: return "None";
    case HttpErrorKind::HttpError: return "HttpError";
    case HttpErrorKind::NetworkError: return "NetworkError";
    case HttpErrorKind::TlsError: return "TlsError";
    case HttpErrorKind::Timeout: return "Timeout";
  }
  return "None";
}

HttpSettings HttpSettingsFromStore() {
  HttpSettings settings;
  settings.connectTimeoutSeconds = secondsOr(GetConfVal(KHttpConnectTimeoutKey), settings.connectTimeoutSeconds);
  settings.totalTimeoutSeconds = secondsOr(GetConfVal(KHttpTimeoutKey), settings.totalTimeoutSeconds);
  settings.caFile = TrimBlanks(GetConfVal(KHttpCAFileKey));
  return settings;
}

HttpClient::HttpClient() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void HttpClient::AddCustomHeader(const std::string& Name, const std::string& Value) {
  customHeaders_.emplace_back(oneLine(Name), oneLine(Value));
}

HttpResult HttpClient::Get(const std::string& Url) { return Perform("GET", Url, nullptr); }
HttpResult HttpClient::Post(const std::string& Url, const std::string& Body) { return Perform("POST", Url, &Body); }
HttpResult HttpClient::Put(const std::string& Url, const std::string& Body) { return Perform("PUT", Url, &Body); }
HttpResult HttpClient::Delete(const std::string& Url) { return Perform("DELETE", Url, nullptr); }

HttpResult HttpClient::Perform(const char* Method, const std::string& Url, const std::string* Body) {
  HttpResult result;
  const CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.kind = HttpErrorKind::NetworkError;
    result.error = "The HTTP client could not be started";
    return result;
  }
  const HttpSettings settings = HttpSettingsFromStore();
  CURL* c = curl.get();
  char errorText[CURL_ERROR_SIZE] = {0};
  std::string statusLine;

  HeaderList headers(nullptr, curl_slist_free_all);
  const auto addHeader = [&headers](const std::string& line) {
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  };
  addHeader(std::string("Accept: ") + KAccept);
  if (!contentType_.empty()) addHeader("Content-Type: " + contentType_);
  else if (Body) addHeader("Content-Type:");  // no form encoding of its own
  if (!transferEncoding_.empty()) addHeader("Transfer-Encoding: " + transferEncoding_);
  // libcurl would otherwise ask the server to confirm a large body first.
  addHeader("Expect:");
  for (const auto& [name, value] : customHeaders_) addHeader(name + ": " + value);

  curl_easy_setopt(c, CURLOPT_URL, Url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, maxRedirects_ > 0 ? 1L : 0L);
  if (maxRedirects_ > 0) {
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, maxRedirects_);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  }
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, userAgent_.empty() ? KUserAgent : userAgent_.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(settings.connectTimeoutSeconds));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, milliseconds(settings.totalTimeoutSeconds));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!settings.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, collectStatusLine);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &statusLine);
  if (Body) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, Body->data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Body->size()));
  }
  if (std::string(Method) != "GET" && std::string(Method) != "POST")
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, Method);

  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  if (code != CURLE_OK) {
    result.kind = code == CURLE_OPERATION_TIMEDOUT ? HttpErrorKind::Timeout
                  : isTlsError(code)               ? HttpErrorKind::TlsError
                                                   : HttpErrorKind::NetworkError;
    result.error = errorText[0] ? TrimBlanks(std::string_view(errorText)) : std::string(curl_easy_strerror(code));
    return result;
  }
  if (result.status < 200 || result.status > 299) {
    result.kind = HttpErrorKind::HttpError;
    // "HTTP/1.1 404 Not Found" reads "404 Not Found".
    const size_t blank = statusLine.find(' ');
    result.error = blank == std::string::npos ? "HTTP status " + std::to_string(result.status)
                                              : statusLine.substr(blank + 1);
    if (result.status >= 300 && result.status <= 399 && maxRedirects_ == 0) result.error += " (redirects are not followed)";
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace gs
