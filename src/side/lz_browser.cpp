#include "lz_browser.h"

#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_widgets_app.h"

namespace gs {

namespace {

// The program's own addresses are taken over before the engine would load
// them; one that reaches the engine all the same is refused.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* Job) override { Job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

void installSchemeHandlers(QWebEngineProfile* Profile) {
  for (const char* scheme : {KSourceScheme, KGotoScheme})
    if (!Profile->urlSchemeHandler(scheme)) Profile->installUrlSchemeHandler(scheme, new RefusingSchemeHandler(Profile));
}

}  // namespace

BrowserPage::BrowserPage(QObject* Context, QObject* Parent) : QWebEnginePage(Parent), context_(Context) {
  installSchemeHandlers(profile());
}

void BrowserPage::SetLinkCatcher(Catcher Catches, Handler Handle) {
  catches_ = std::move(Catches);
  handle_ = std::move(Handle);
}

QString BrowserPage::AddressText(const QUrl& Url) {
  // The engine hands links back percent-encoded (blanks, non-ASCII letters
  // such as an Arabic identifier).
  return QString::fromUtf8(QByteArray::fromPercentEncoding(Url.toEncoded()));
}

bool BrowserPage::IsShownScheme(const QString& Scheme) {
  static const QStringList shown = {"http", "https", "file", "about", "data", "blob", KSourceScheme};
  return shown.contains(Scheme.toLower());
}

bool BrowserPage::acceptNavigationRequest(const QUrl& Url, NavigationType, bool) {
  // A page shown from memory arrives as a data address that carries the
  // whole page, links included: it is no link.
  if (Url.scheme() == "data") return true;
  const QString address = AddressText(Url);
  if (catches_ && catches_(address)) {
    if (context_ && handle_) QTimer::singleShot(0, context_, [handle = handle_, address] { handle(address); });
    return false;
  }
  return IsShownScheme(Url.scheme());
}

bool LoadHtml(QWebEngineView* View, const QString& Html, const QUrl& BaseUrl, const QString& SpillFile) {
  const QByteArray bytes = Html.toUtf8();
  if (bytes.size() <= KMaxHtmlInMemory) {
    View->setHtml(Html, BaseUrl);
    return true;
  }
  EnsureDirectories(SpillFile.toStdString());
  if (!WriteFileAtomically(SpillFile, std::string_view(bytes.constData(), bytes.size()))) return false;
  View->load(QUrl::fromLocalFile(SpillFile));
  return true;
}

}  // namespace gs
