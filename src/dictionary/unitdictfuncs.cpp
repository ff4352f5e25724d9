/*
 * Wraps the dictionary service's HTTP calls and a few record text helpers. Each public request
 * routine builds its address from percent-encoded segments, refuses missing input, and then hands
 * two lambdas to sent. The first lambda sets up the client: authorise clears custom headers, may
 * warn once about a password over plain http, and adds the autho header. The second lambda
 * performs the transfer while events keep running. The static waitingClients set, shared by sent,
 * Waiting and RequestUnderWay, holds the waiting client; while it is non-empty every further
 * request is refused.
 */
#include "unitdictfuncs.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <limits>
#include <set>

#include "lz_background.h"
#include "lz_dialogs.h"
#include "lz_globals.h"
#include "lz_ling_ids.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace {

// Name of the custom header carrying user and password. The identifier check only clears headers
// and never sets it.
const char* const KAutho = "autho";

// A password sent over plain http can be read on the way: the first
// request of each service and account says so once in a session (the
// request still goes, as the profile asks). A service on this machine
// (a tunnel's end, say) is reached without leaving it.
void warnOfPlainHttp(const std::string& url, const std::string& user, const std::string& pw) {
  // A profile without a password still sends the hash of the empty string, so that hash counts as
  // no password here.
  static const std::string noPassword = SHA256Encrypt("");
  const QUrl address(QString::fromStdString(url));
  // Returns early for https or any other scheme, compared without letter case.
  if (pw.empty() || pw == noPassword || address.scheme().toLower() != "http") return;
  static std::set<std::string> warned;
  const std::string profile = address.host().toLower().toStdString() + ":" +
                              std::to_string(address.port(80)) + " " + gs::TrimBlanks(user);
  // warned is static, so each key is warned about at most once per run of the program.
  if (warned.count(profile)) return;
  // Where the name leads decides, not how it reads.
  if (gs::HostIsLoopback(address.host().toStdString())) return;
  // Loopback hosts return before this point, so they are never recorded and are checked again on
  // each call.
  warned.insert(profile);
  MessBox("The password of this dictionary profile goes to " + address.host().toStdString() +
          " over plain http, where others on the way can read it. Use an https address for the service.");
}

void authorise(gs::HttpClient& http, const std::string& url, const std::string& user, const std::string& pw) {
  warnOfPlainHttp(url, user, pw);
  // Clearing first keeps headers from the client's previous request from piling up.
  http.ClearCustomHeaders();
  http.AddCustomHeader(KAutho, gs::TrimBlanks(user) + ":" + gs::TrimBlanks(pw));
}

gs::HttpResult refused(const std::string& why) {
  // Nothing is sent. The result carries only the reason, and RequestErrorMessage shows a None kind
  // as "Refused".
  gs::HttpResult result;
  result.error = why;
  return result;
}

// Shows a failed request, unless the user cancelled it; the result goes
// back to the caller unchanged.
gs::HttpResult reported(const std::string& routine, gs::HttpResult result) {
  if (!result.ok && result.kind != gs::HttpErrorKind::Cancelled)
    MessBox(gs::dict::RequestErrorMessage(routine, result));
  return result;
}

// A request still waiting after half a second shows what it waits for,
// with a Cancel (button or Escape) that ends it at once. The dialog is not
// modal: every window goes on answering meanwhile.
class WaitingDialog {
 public:
  WaitingDialog(const std::string& routine, gs::HttpClient& http) {
    // Without a QApplication (a plain QCoreApplication, for example) no dialog is made. dialog_
    // stays null, and the destructor's delete of null does nothing.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    dialog_ = new QProgressDialog(QString::fromStdString("Waiting for the dictionary service (" + routine + ") ..."),
                                  "Cancel", 0, 0, QApplication::activeWindow());
    dialog_->setWindowTitle("Dictionary service");
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // The largest minimum duration stops the dialog from showing itself on its own timer; the 500
    // ms single shot decides instead.
    dialog_->setMinimumDuration(std::numeric_limits<int>::max());
    // Capturing http by reference holds because the dialog, and with it this connection, is
    // destroyed inside sent while http is still alive.
    QObject::connect(dialog_, &QProgressDialog::canceled, [&http] { http.Cancel(); });
    // The timer's context is the dialog, so Qt drops the callback if the dialog is deleted within
    // 500 ms.
    QTimer::singleShot(500, dialog_, [dialog = dialog_.data()] { dialog->show(); });
  }
  // QPointer turns null if the dialog was already deleted elsewhere, for example with its parent
  // window, so this never deletes it twice.
  ~WaitingDialog() { delete dialog_.data(); }

 private:
  QPointer<QProgressDialog> dialog_;
};

// The clients whose request is under way.
std::set<const gs::HttpClient*>& waitingClients() {
  // Function-local static, made on first use and shared by every caller in this file.
  static std::set<const gs::HttpClient*> clients;
  return clients;
}

// Sends a request of the routine beside the window and shows a failure:
// Prepare sets the client up (headers, content type), then Request runs
// on a helper thread while this one keeps handling events, so windows
// repaint, timers tick and other windows answer until the answer, the
// client's time-out or the user's Cancel. While a request is under way a
// second one is refused.
gs::HttpResult sent(const std::string& routine, gs::HttpClient& http, const std::function<void()>& prepare,
                    const std::function<gs::HttpResult()>& request) {
  // The same client gets a message box through reported. Another client's request is handled by
  // the non-blocking notice below.
  if (waitingClients().count(&http)) return reported(routine, refused("the last request is still under way"));
  // A request waits in an event loop of its own: one started meanwhile
  // would hold the first one's answer back until it ended itself.
  // The refusal does not wait for its OK: the waiting request's answer
  // must not be held back under it.
  if (!waitingClients().empty()) {
    gs::HttpResult busy = refused("another request to a dictionary service is still under way");
    gs::dialogs().notice(QString::fromStdString(gs::dict::RequestErrorMessage(routine, busy)));
    return busy;
  }
  // Setup runs before the client is marked as waiting.
  prepare();
  // RAII marker: the client is registered and the busy cursor set on entry. On exit, including by
  // an exception, the cursor is restored and the client removed.
  struct Waiting {
    explicit Waiting(gs::HttpClient& client) : client_(client) {
      waitingClients().insert(&client_);
      if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~Waiting() {
      if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
      waitingClients().erase(&client_);
    }
    gs::HttpClient& client_;
  } waiting(http);
  // Declared after waiting, so the dialog is destroyed first and the client is still marked while
  // it closes.
  const WaitingDialog dialog(routine, http);
  gs::HttpResult result;
  gs::RunBesideEvents([&] { result = request(); });
  return reported(routine, std::move(result));
}

}  // namespace

// One-way hash, returned as 64 upper-case hex characters for any input.
std::string SHA256Encrypt(const std::string& S) {
  return QCryptographicHash::hash(QByteArray::fromStdString(S), QCryptographicHash::Sha256)
      .toHex()
      .toUpper()
      .toStdString();
}

namespace gs::dict {

std::string EncodePathSegment(const std::string& S) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : S) {
    // The unsigned cast keeps bytes from 128 up non-negative, so c >> 4 and c & 15 index the table
    // correctly.
    const auto c = static_cast<unsigned char>(ch);
    // Only the unreserved characters pass; "a b/c" becomes "a%20b%2Fc".
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string EncodeQueryValue(const std::string& S) {
  static const char hex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char ch : S) {
    const auto c = static_cast<unsigned char>(ch);
    // The separators are escaped here before OwnEncodeURL runs. "a&b=c" becomes "a%26b%3Dc", and a
    // literal "%" becomes "%25" so that it cannot pass for an escape.
    if (c == '&' || c == '=' || c == '#' || c == '+' || c == '%' || c < 32 || c == 127) {
      escaped += '%';
      escaped += hex[c >> 4];
      escaped += hex[c & 15];
    } else {
      escaped += ch;
    }
  }
  // The "%" written above stays as it is: OwnEncodeURL leaves it alone.
  return OwnEncodeURL(escaped);
}

std::string QueryUrl(const std::string& Base, const std::string& Table, const std::string& Q,
                     const std::string& ResSel) {
  // Base is used as typed, without encoding, and langid is always zu.
  return Base + "/kvr/" + EncodePathSegment(Table) + "?q=" + EncodeQueryValue(Q) +
         "&resSel=" + EncodeQueryValue(ResSel) + "&langid=zu";
}

std::string RecordUrl(const std::string& Base, const std::string& Table, const std::string& Type,
                      const std::string& ID) {
  std::string url = Base + "/kvr/" + EncodePathSegment(Table) + "/" + EncodePathSegment(Type);
  // An empty ID leaves the address ending at the type, e.g. Base/kvr/t/entry.
  if (!ID.empty()) url += "/" + EncodePathSegment(ID);
  return url;
}

std::string IdCheckUrl(const std::string& Base, const std::string& Table, const std::string& ID) {
  return Base + "/kvr_idcheck/" + EncodePathSegment(Table) + "/" + EncodePathSegment(ID);
}

std::string HeaderUrl(const std::string& Base, const std::string& Table) {
  return Base + "/kvr/" + EncodePathSegment(Table) + "/header/dictHeader";
}

std::string StatisticsUrl(const std::string& Base, const std::string& Table) {
  return Base + "/kvr_stats/" + EncodePathSegment(Table);
}

std::string RequestErrorMessage(const std::string& Routine, const gs::HttpResult& Result) {
  // A result with kind None and error "x" from "getKVRRecord" gives "Error:getKVRRecord: Refused:
  // x".
  const std::string kind = Result.kind == HttpErrorKind::None ? "Refused" : HttpErrorKindName(Result.kind);
  return "Error:" + Routine + ": " + kind + ": " + Result.error;
}

bool RequestUnderWay(const gs::HttpClient& Client) { return waitingClients().count(&Client) > 0; }

}  // namespace gs::dict

gs::HttpResult GetKVRRecord(gs::HttpClient& HTTP, const std::string& URL, const std::string& User,
                            const std::string& PW, const std::string& RequestContType,
                            const std::string& TransEncoding) {
  return sent(
      "getKVRRecord", HTTP,
      [&] {
        // The same URL is used for the plain-http check and for the GET.
        authorise(HTTP, URL, User, PW);
        HTTP.SetContentType(RequestContType);
        HTTP.SetTransferEncoding(TransEncoding);
      },
      [&] { return HTTP.Get(URL); });
}

gs::HttpResult GetRemoteTEIHeader(gs::HttpClient& HTTP, const std::string& URL, const std::string& Dict,
                                  const std::string& User, const std::string& PW) {
  return sent("getRemoteTEIHeader", HTTP, [&] { authorise(HTTP, URL, User, PW); },
              [&] { return HTTP.Get(gs::dict::HeaderUrl(URL, Dict)); });
}

gs::HttpResult PutRemoteTEIHeader(gs::HttpClient& HTTP, const std::string& URL, const std::string& Dict,
                                  const std::string& Data, const std::string& User, const std::string& PW) {
  gs::HttpResult result = sent(
      "putRemoteTEIHeader", HTTP,
      [&] {
        authorise(HTTP, URL, User, PW);
        HTTP.SetContentType("application/xml");
      },
      [&] { return HTTP.Put(gs::dict::HeaderUrl(URL, Dict), Data); });
  // Shown only after a successful PUT. A failure has already been shown by reported inside sent.
  if (result.ok) MessBox("Header saved: " + result.body);
  return result;
}

gs::HttpResult CreateKVRRecord(gs::HttpClient& HTTP, const std::string& URL, const std::string& Path,
                               const std::string& Dict, const std::string& Index, const std::string& Data,
                               const std::string& User, const std::string& PW) {
  // Blank data returns without any message, and the body is set too, so a caller reading only the
  // body sees the reason.
  if (NotStrExists(Data)) {
    gs::HttpResult empty = refused("Empty string");
    empty.body = "Empty string";
    return empty;
  }
  if (NotStrExists(Index)) return reported("createKVRRecord", refused("no record type given"));
  // URL and Path are used as given; only Dict and Index are encoded.
  const std::string url =
      URL + "/" + Path + "/" + gs::dict::EncodePathSegment(Dict) + "/" + gs::dict::EncodePathSegment(Index);
  return sent(
      "createKVRRecord", HTTP,
      [&] {
        // The full record address is checked, but the warning key uses only host, port and user,
        // so it matches the one for the base URL.
        authorise(HTTP, url, User, PW);
        HTTP.SetContentType("text/*");
      },
      [&] { return HTTP.Post(url, Data); });
}

gs::HttpResult UpdateKVRRecord(gs::HttpClient& HTTP, const std::string& URL, const std::string& Path,
                               const std::string& Dict, const std::string& Index, const std::string& ID,
                               const std::string& Data, const std::string& User, const std::string& PW) {
  if (NotStrExists(Index) || NotStrExists(ID))
    return reported("updateKVRRecord", refused("no record type or ID given"));
  const std::string url = URL + "/" + Path + "/" + gs::dict::EncodePathSegment(Dict) + "/" +
                          gs::dict::EncodePathSegment(Index) + "/" + gs::dict::EncodePathSegment(ID);
  return sent(
      "updateKVRRecord", HTTP,
      [&] {
        authorise(HTTP, url, User, PW);
        HTTP.SetContentType("application/xml");
      },
      [&] { return HTTP.Put(url, Data); });
}

gs::HttpResult DeleteKVRRecord(gs::HttpClient& HTTP, const std::string& URL, const std::string& Path,
                               const std::string& Dict, const std::string& Type, const std::string& ID,
                               const std::string& User, const std::string& PW) {
  if (NotStrExists(Type) || NotStrExists(ID))
    return reported("deleteKVRRecord", refused("no record type or ID given"));
  const std::string url = URL + "/" + Path + "/" + gs::dict::EncodePathSegment(Dict) + "/" +
                          gs::dict::EncodePathSegment(Type) + "/" + gs::dict::EncodePathSegment(ID);
  return sent("deleteKVRRecord", HTTP, [&] { authorise(HTTP, url, User, PW); }, [&] { return HTTP.Delete(url); });
}

gs::HttpResult GetKVRStatistics(gs::HttpClient& HTTP, const std::string& URL, const std::string& Dict,
                                const std::string& User, const std::string& PW) {
  return sent("getKVRStatistics", HTTP, [&] { authorise(HTTP, URL, User, PW); },
              [&] { return HTTP.Get(gs::dict::StatisticsUrl(URL, Dict)); });
}

gs::dict::IdCheck CheckKVRID(gs::HttpClient& HTTP, const std::string& URL, const std::string& ID,
                             const std::string& Dict) {
  // Only clears custom headers, so an autho header left from an earlier request on this client is
  // not sent.
  const gs::HttpResult result = sent("isExistingBaseXID", HTTP, [&] { HTTP.ClearCustomHeaders(); },
                                     [&] { return HTTP.Get(gs::dict::IdCheckUrl(URL, Dict, ID)); });
  if (result.ok) return gs::dict::ReadIdCheckAnswer(result.body);
  // A refusal because another request was under way counts as CannotVerify; only a user's Cancel
  // gives Cancelled.
  return result.kind == gs::HttpErrorKind::Cancelled ? gs::dict::IdCheck::Cancelled : gs::dict::IdCheck::CannotVerify;
}

int DictType_(const std::string& S) {
  // No case here returns 1.
  if (S == "localTEIDict") return 0;
  if (S == "remoteTEIDict") return 2;
  MessBox("Unresolved dicttype: " + S);
  return -1;
}

std::string CreateDictLBDisplayString__(const std::string& XML, const std::string& Template, std::string& NewID) {
  std::string result = Template;
  if (NotStrExists(NewID)) NewID = ExtractStrBetween(XML, "xml:id=\"", "\"", false);
  std::string s = XML;
  for (const char* name : {"xmlns", "xml:lang", "xml:id"}) s = S_DelAttrs(name, s);
  s = Remove13109DoubleBlanks(s);
  // Two-step lookup: the outer element's text first, then the inner element inside it. A missing
  // outer element gives an empty value.
  const auto inner = [&s](const std::string& first, const std::string& last, const std::string& innerFirst,
                          const std::string& innerLast) {
    const std::string outer = ExtractStrBetween(s, first, last, false);
    return outer.empty() ? std::string() : ExtractStrBetween(outer, innerFirst, innerLast, false);
  };
  const std::string stem = inner("form type=\"stem\"", "</form", "orth>", "</orth");
  const std::string lemma = inner("form type=\"lemma\"", "</for", "orth>", "</orth");
  const std::string mwu = inner("form type=\"multiWordUnit\"", "</for", "orth>", "</orth");
  const std::string example = inner("cit type=\"example\"", "</cit", "quote>", "</quote");
  const std::string pos = ExtractStrBetween(s, "gram type=\"pos\">", "</gram", false);
  result = R_("{stem}", stem, result);
  result = R_("{lemma}", lemma, result);
  result = R_("{mwu}", mwu, result);
  result = R_("{example}", example, result);
  result = R_("{pos}", pos, result);
  // Brackets left empty by a missing part are removed. With template "{lemma} [{pos}]", lemma "x"
  // and no pos, "x []" becomes "x " and then "x" after trimming.
  result = R_("[]", "", R_("[-]", "", result));
  return ExtTrim(QString::fromStdString(gs::TrimBlanks(result)), ": ").toStdString();
}

// Any double-quoted "released" counts, such as status="released"; 0 means released, 1 means
// anything else.
int GetReleasedStatus(const std::string& XML) { return StrHasStr(XML, "\"released\"") ? 0 : 1; }

std::string QueryHistoryFileName(const std::string& DictName, const std::string& Caption, bool ImportText) {
  std::string name = std::string(ImportText ? "importtext_" : "queries_") + DictName + "_" + Caption + ".txt";
  // Replacements run innermost first, so "EDITOR: " is removed before ": " becomes "_". DictName
  // "zu" with Caption "EDITOR: main.xml" gives "queries_zu_main.txt".
  name = R_(".xml", "", R_(": ", "_", R_("EDITOR: ", "", name)));
  return R_("\\", "_", R_("/", "_", name));
}
