#include "lz_browser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <memory>

#include "unitprot.h"

bool bDone = false;

namespace gs {
namespace {

// The engine takes custom schemes only before the application object
// exists; this runs while the program is loaded, before main().
const bool kSchemesRegistered = [] {
  QWebEngineUrlScheme scheme(BrowserPage::KHtmlScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  // Pages shown this way are the program's own output: like local files,
  // they may show pictures and style sheets from the disk.
  scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
  QWebEngineUrlScheme source(BrowserPage::KSourceScheme);
  source.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  QWebEngineUrlScheme::registerScheme(source);
  QWebEngineUrlScheme link(BrowserPage::KGotoScheme);
  link.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  QWebEngineUrlScheme::registerScheme(link);
  return true;
}();

// The HTML texts served through the scheme, by key; a page keeps one.
QHash<QString, QByteArray>& largeHtmlTexts() {
  static QHash<QString, QByteArray> texts;
  return texts;
}

class LargeHtmlHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const auto text = largeHtmlTexts().constFind(job->requestUrl().path());
    if (text == largeHtmlTexts().constEnd()) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto* body = new QBuffer(job);
    body->setData(*text);
    job->reply("text/html;charset=utf-8", body);
  }
};

void installLargeHtmlHandler(QWebEngineProfile* profile) {
  if (profile->urlSchemeHandler(BrowserPage::KHtmlScheme)) return;
  profile->installUrlSchemeHandler(BrowserPage::KHtmlScheme, new LargeHtmlHandler(profile));
}

// The program's own addresses are taken over before the engine would load
// them (the engine asks the page about them only when a handler exists);
// one that reaches the engine all the same is refused.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

void installProgramSchemeHandlers(QWebEngineProfile* profile) {
  for (const char* scheme : {BrowserPage::KSourceScheme, BrowserPage::KGotoScheme})
    if (!profile->urlSchemeHandler(scheme)) profile->installUrlSchemeHandler(scheme, new RefusingSchemeHandler(profile));
}

// Sites see the engine's own user agent; the program names itself after
// it, as map tile services ask of the programs that use them.
void nameProgramInUserAgent(QWebEngineProfile* profile) {
  const QString version = QCoreApplication::applicationVersion();
  const QString name = version.isEmpty() ? QString("glossmith") : "glossmith/" + version;
  const QString agent = profile->httpUserAgent();
  if (!agent.contains(" glossmith")) profile->setHttpUserAgent(agent + " " + name);
}

}  // namespace

BrowserPage::BrowserPage(QObject* parent) : QWebEnginePage(parent) {
  (void)kSchemesRegistered;
  installProgramSchemeHandlers(profile());
  nameProgramInUserAgent(profile());
}

BrowserPage::~BrowserPage() {
  if (!largeHtmlKey_.isEmpty()) largeHtmlTexts().remove(largeHtmlKey_);
}

void BrowserPage::AllowScriptWindowsAndClipboard() {
  opensWindows_ = true;
  settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
  settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
  settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
}

void BrowserPage::LoadHtml(const QString& Html, const QUrl& Base) {
  QByteArray bytes = Html.toUtf8();
  if (bytes.size() <= KMaxInMemoryHtml) {
    setHtml(Html, Base);
    return;
  }
  static int counter = 0;
  installLargeHtmlHandler(profile());
  if (!largeHtmlKey_.isEmpty()) largeHtmlTexts().remove(largeHtmlKey_);
  largeHtmlKey_ = QString::number(++counter);
  largeHtmlTexts().insert(largeHtmlKey_, std::move(bytes));
  load(QUrl(QString(KHtmlScheme) + ":" + largeHtmlKey_));
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  // HTML text shown by LoadHtml arrives as a "data:" address that holds the
  // text itself: its links are no navigation of their own.
  if (!OnNavigation || url.scheme() == "data" || url.scheme() == KHtmlScheme) return true;
  NavigationDecision decision = OnNavigation(NavigationAddress(url), isMainFrame);
  if (decision.After) RunAfterEngine(this, std::move(decision.After));
  // An address of a kind the engine does not show itself is never handed
  // to the desktop's programs: a page could start any of them.
  return decision.Accept && IsShownScheme(url.scheme());
}

bool BrowserPage::IsShownScheme(const QString& Scheme) {
  static const QStringList shown = {"http", "https", "file", "about", "data", "blob", KSourceScheme, KHtmlScheme};
  return shown.contains(Scheme.toLower());
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                           const QString& sourceID) {
  if (!OnConsoleMessage) return;
  RunAfterEngine(this, [this, message, sourceID] {
    if (OnConsoleMessage) OnConsoleMessage(message, sourceID);
  });
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
  // A window a script opens shows in this page.
  return opensWindows_ ? this : nullptr;
}

void RunAfterEngine(QObject* Context, std::function<void()> Action) {
  QTimer::singleShot(0, Context, std::move(Action));
}

QString NavigationAddress(const QUrl& Url) { return QString::fromUtf8(QByteArray::fromPercentEncoding(Url.toEncoded())); }

QString GetSource(QWebEngineView* Browser, int TimeoutMs) {
  if (!Browser || !Browser->page()) return {};
  // Each call waits for its own answer, so calls made while another one
  // waits get theirs.
  struct Answer {
    bool done = false;
    QString text;
    QPointer<QEventLoop> waiting;
  };
  auto answer = std::make_shared<Answer>();
  Browser->page()->toHtml([answer](const QString& html) {
    answer->text = html;
    answer->done = true;
    if (answer->waiting) answer->waiting->quit();
  });
  if (!answer->done) {
    QEventLoop loop;
    answer->waiting = &loop;
    QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (answer->done) return answer->text;
  if (frProt) frProt->AddItem("GetSource: the page gave no source within " + QString::number(TimeoutMs / 1000.0) + " s");
  return {};
}

QString JavaScriptString(const QString& Text) {
  const QByteArray json = QJsonDocument(QJsonArray{Text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString ScriptCall(const QString& Function, const QStringList& Arguments) {
  QStringList quoted;
  for (const QString& argument : Arguments) quoted << JavaScriptString(argument);
  return Function + "(" + quoted.join(", ") + ")";
}

}  // namespace gs
