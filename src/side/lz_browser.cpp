#include "lz_browser.h"

#include <QBuffer>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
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
  // No local scheme: a page shown through it cannot reach file addresses;
  // what it reads of the disk its handler serves (the page's own folder).
  QWebEngineUrlScheme scheme(BrowserPage::KPageScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  QWebEngineUrlScheme::registerScheme(scheme);
  QWebEngineUrlScheme source(BrowserPage::KSourceScheme);
  source.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  QWebEngineUrlScheme::registerScheme(source);
  QWebEngineUrlScheme link(BrowserPage::KGotoScheme);
  link.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  QWebEngineUrlScheme::registerScheme(link);
  return true;
}();

// What one page shows through the scheme: the files of its folder (a
// canonical path; empty for none) and, for HTML text, that text as the page
// at pagePath, with what its content may do. Its addresses are
// "gs-html:/<key><path>".
struct Served {
  QString folder;
  QString pagePath;
  QByteArray html;
  QUrl shownBase;
  BrowserPage::Content content = BrowserPage::Content::Generated;
  // Files outside the folder the page may read as well (canonical paths).
  QStringList alsoFiles;
};

QHash<QString, Served>& servedPages() {
  static QHash<QString, Served> pages;
  return pages;
}

// The key and the path after it of an address of the scheme.
bool splitServed(const QUrl& url, QString& key, QString& path) {
  const QString whole = url.path();
  if (!whole.startsWith('/')) return false;
  const qsizetype slash = whole.indexOf('/', 1);
  key = whole.mid(1, slash < 0 ? -1 : slash - 1);
  path = slash < 0 ? QString() : whole.mid(slash);
  return servedPages().contains(key);
}

bool insideFolder(const QString& path, const QString& folder) {
  if (folder.isEmpty() || path.isEmpty()) return false;
  return folder == "/" ? path.startsWith('/') : path.startsWith(folder + "/");
}

class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    QString key, path;
    if (!splitServed(job->requestUrl(), key, path)) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    const Served& served = servedPages()[key];
    if (!served.html.isNull() && path == served.pagePath) {
      auto* body = new QBuffer(job);
      body->setData(served.html);
      job->reply("text/html;charset=utf-8", body);
      return;
    }
    // A file of the page's folder (a symbolic link that leads out of it
    // does not count) or one it was given, nothing else.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (!(insideFolder(file, served.folder) || served.alsoFiles.contains(file)) || !QFileInfo(file).isFile()) {
      job->fail(QWebEngineUrlRequestJob::RequestDenied);
      return;
    }
    QByteArray type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name().toUtf8();
    auto* body = new QFile(file, job);
    if (!body->open(QIODevice::ReadOnly)) {
      job->fail(QWebEngineUrlRequestJob::RequestFailed);
      return;
    }
    // A text file in UTF-8 is read as such, as the engine reads local files.
    if (type.startsWith("text/") || type.endsWith("javascript") || type.endsWith("xml")) {
      const QByteArray head = body->peek(1 << 20);
      QStringDecoder utf8(QStringDecoder::Utf8);
      (void)utf8.decode(head.size() == body->size() ? head : head.left(head.size() - 4));
      if (!utf8.hasError()) type += ";charset=utf-8";
    }
    job->reply(type, body);
  }
};

// The program's own addresses are taken over before the engine would load
// them (the engine asks the page about them only when a handler exists);
// one that reaches the engine all the same is refused.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

void installProgramSchemeHandlers(QWebEngineProfile* profile) {
  if (!profile->urlSchemeHandler(BrowserPage::KPageScheme))
    profile->installUrlSchemeHandler(BrowserPage::KPageScheme, new PageSchemeHandler(profile));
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

bool isNetworkScheme(const QString& scheme) {
  static const QStringList network = {"http", "https", "ws", "wss", "ftp"};
  return network.contains(scheme.toLower());
}

// A page that does not show the web reaches no network: every request it
// makes for the web is blocked (its own leaving for the web is decided
// where the engine asks about navigations).
class NetworkForWebOnly : public QWebEngineUrlRequestInterceptor {
 public:
  explicit NetworkForWebOnly(BrowserPage* page) : QWebEngineUrlRequestInterceptor(page), page_(page) {}
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (page_->ShownContent() == BrowserPage::Content::Generated && isNetworkScheme(info.requestUrl().scheme()))
      info.block(true);
  }

 private:
  BrowserPage* page_;
};

QElapsedTimer& programClock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer c;
    c.start();
    return c;
  }();
  return clock;
}

}  // namespace

// Notes when the user clicks or types in the view of one page: only the
// user's own action lets generated content leave for the web. It watches
// the view and every object the view holds, now or later (the engine makes
// its input widget when the page first shows), and never looks at the
// object an event goes to: some are the engine's own and being taken down.
class UserInputWatch : public QObject {
 public:
  explicit UserInputWatch(BrowserPage* Page) : QObject(Page), page_(Page) {}

  void Watch(QObject* View) {
    View->installEventFilter(this);
    for (QObject* child : View->findChildren<QObject*>()) child->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ChildAdded:
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        break;
      case QEvent::MouseButtonPress:
      case QEvent::KeyPress:
      case QEvent::TouchBegin:
        page_->lastUserInput_ = programClock().elapsed();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  BrowserPage* page_;
};

BrowserPage::BrowserPage(QObject* parent) : QWebEnginePage(parent) {
  (void)kSchemesRegistered;
  installProgramSchemeHandlers(profile());
  nameProgramInUserAgent(profile());
  if (parent) (new UserInputWatch(this))->Watch(parent);
  setUrlRequestInterceptor(new NetworkForWebOnly(this));
  ApplyContentSettings(content_);
}

BrowserPage::~BrowserPage() {
  if (!servedKey_.isEmpty()) servedPages().remove(servedKey_);
}

void BrowserPage::ApplyContentSettings(Content Shown) {
  content_ = Shown;
  QWebEngineSettings* s = settings();
  // Local content reads no file address and no web address by script;
  // the files beside a local page come through KPageScheme.
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, opensWindows_);
  // The browser window's own view lets web pages use the clipboard; no
  // page the program makes or reads from the disk does.
  s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, opensWindows_ && Shown == Content::Web);
}

void BrowserPage::AllowScriptWindowsAndClipboard() {
  opensWindows_ = true;
  ApplyContentSettings(content_);
}

QUrl BrowserPage::Serve(const QString& Folder, const QString& FilePath, const QByteArray* Html, const QUrl& ShownBase,
                        const QStringList& AlsoFiles) {
  static int counter = 0;
  // A text page goes with the next one the page shows; the folders of
  // local files stay served, so the history's addresses keep working.
  if (!servedKey_.isEmpty() && !servedPages()[servedKey_].html.isNull()) servedPages().remove(servedKey_);
  servedKey_.clear();
  const QString folder = Folder.isEmpty() ? QString() : QFileInfo(Folder).canonicalFilePath();
  QStringList also;
  for (const QString& file : AlsoFiles) also << QFileInfo(file).canonicalFilePath();
  if (!Html)
    for (auto it = servedPages().cbegin(); it != servedPages().cend(); ++it)
      if (it->html.isNull() && it->folder == folder && it->content == content_ && it->alsoFiles == also)
        servedKey_ = it.key();
  if (servedKey_.isEmpty()) {
    servedKey_ = QString::number(++counter);
    Served served;
    served.folder = folder;
    served.shownBase = ShownBase;
    served.content = content_;
    served.alsoFiles = also;
    if (Html) {
      const QString prefix = Folder == "/" ? QString() : QDir::cleanPath(Folder);
      served.pagePath = prefix + "/glossmith-page-" + servedKey_ + ".html";
      served.html = *Html;
    }
    servedPages().insert(servedKey_, served);
  }
  QUrl address;
  address.setScheme(KPageScheme);
  address.setPath("/" + servedKey_ + (Html ? servedPages()[servedKey_].pagePath : FilePath));
  return address;
}

void BrowserPage::LoadHtml(const QString& Html, const QUrl& Base) {
  ApplyContentSettings(Content::Generated);
  const QByteArray bytes = Html.toUtf8();
  const bool folder = Base.isLocalFile() && QFileInfo(Base.toLocalFile()).isDir();
  if (!folder && bytes.size() <= KMaxInMemoryHtml) {
    setHtml(Html, Base);
    return;
  }
  // A page beside files, or one too large for the engine's in-memory HTML.
  QUrl address = Serve(folder ? QDir::cleanPath(Base.toLocalFile()) : QString(), QString(), &bytes, Base, {});
  address.setFragment(Base.fragment());
  load(address);
}

void BrowserPage::LoadAddress(const QUrl& Url, Content LocalContent, const QStringList& AlsoFiles) {
  if (!Url.isLocalFile()) {
    ApplyContentSettings(Content::Web);
    load(Url);
    return;
  }
  ApplyContentSettings(LocalContent);
  const QString file = QDir::cleanPath(Url.toLocalFile());
  QUrl address = Serve(QFileInfo(file).absolutePath(), file, nullptr, QUrl(), AlsoFiles);
  address.setQuery(Url.query());
  address.setFragment(Url.fragment());
  load(address);
}

QUrl BrowserPage::ShownUrl(const QUrl& Url) {
  QString key, path;
  if (Url.scheme() != KPageScheme || !splitServed(Url, key, path)) return Url;
  const Served& served = servedPages()[key];
  if (!served.html.isNull() && path == served.pagePath) {
    QUrl base = served.shownBase;
    if (Url.hasFragment()) base.setFragment(Url.fragment());
    return base;
  }
  QUrl file = QUrl::fromLocalFile(path);
  file.setQuery(Url.query());
  file.setFragment(Url.fragment());
  return file;
}

bool BrowserPage::UserJustActed() const {
  return lastUserInput_ >= 0 && programClock().elapsed() - lastUserInput_ <= KUserActionMs;
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  QString key, path;
  const bool served = url.scheme() == KPageScheme && splitServed(url, key, path);
  // HTML text shown by LoadHtml arrives as a "data:" address or as its
  // page of the scheme: its links are no navigation of their own.
  const bool ownText =
      url.scheme() == "data" || (served && !servedPages()[key].html.isNull() && path == servedPages()[key].pagePath);
  if (OnNavigation && !ownText) {
    NavigationDecision decision = OnNavigation(NavigationAddress(ShownUrl(url)), isMainFrame);
    if (decision.After) RunAfterEngine(this, std::move(decision.After));
    if (!decision.Accept) return false;
  }
  // An address of a kind the engine does not show itself is never handed
  // to the desktop's programs: a page could start any of them.
  if (!IsShownScheme(url.scheme())) return false;
  if (!isMainFrame) return true;
  // A local file is shown through the program's scheme, beside its folder;
  // a link to another folder's file serves that folder.
  const QUrl shown = ShownUrl(url);
  if (url.isLocalFile() ||
      (served && shown.isLocalFile() && type != NavigationTypeTyped && type != NavigationTypeBackForward &&
       !insideFolder(QFileInfo(shown.toLocalFile()).canonicalFilePath(), servedPages()[key].folder))) {
    const Content local = served ? servedPages()[key].content : Content::Generated;
    RunAfterEngine(this, [this, shown, local] { LoadAddress(shown, local); });
    return false;
  }
  if (isNetworkScheme(url.scheme())) {
    // Generated content leaves for the web only by the user's own hand: a
    // page's script cannot send what it holds out in an address.
    const bool userAsked = content_ == Content::Web || type == NavigationTypeTyped ||
                           type == NavigationTypeBackForward || type == NavigationTypeReload || UserJustActed();
    if (!userAsked) {
      if (frProt) frProt->AddItem("A page's own navigation to " + url.toString(QUrl::RemoveQuery) + " was refused");
      return false;
    }
    ApplyContentSettings(Content::Web);
  } else if (served) {
    ApplyContentSettings(servedPages()[key].content);
  } else if (url.scheme() == "data" || url.scheme() == "about" || url.scheme() == KSourceScheme) {
    ApplyContentSettings(Content::Generated);
  }
  return true;
}

bool BrowserPage::IsShownScheme(const QString& Scheme) {
  static const QStringList shown = {"http", "https", "file", "about", "data", "blob", KSourceScheme, KPageScheme};
  return shown.contains(Scheme.toLower());
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                           const QString& sourceID) {
  if (!OnConsoleMessage) return;
  // A script of a local page is named by its file.
  const QUrl source(sourceID);
  const QString shownSource = source.scheme() == KPageScheme ? ShownUrl(source).toString() : sourceID;
  RunAfterEngine(this, [this, message, shownSource] {
    if (OnConsoleMessage) OnConsoleMessage(message, shownSource);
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
