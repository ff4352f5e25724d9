#include "lz_browser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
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
  // Each page's key is the host of its addresses, so every page is an
  // origin of its own: the engine keeps one page's script from reading
  // another page's addresses, and the handler knows who asks.
  QWebEngineUrlScheme scheme(BrowserPage::KPageScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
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
// "gs-html://<key><path>"; the key belongs to one page and cannot be
// guessed.
struct Served {
  // The page it was made for: only its requests are answered.
  const BrowserPage* owner = nullptr;
  // Served while its page shows it (a folder shown before waits for the
  // page's history to come back to it).
  bool shown = true;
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

// A key no page can guess: 128 random bits from the system, in hex (an
// address's host is read in lower case).
QString newKey() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  QString key;
  for (const quint32 word : words) key += QString::number(word, 16).rightJustified(8, '0');
  return key;
}

// The key and the path after it of an address of the scheme.
bool splitServed(const QUrl& url, QString& key, QString& path) {
  if (url.scheme() != BrowserPage::KPageScheme) return false;
  key = url.host();
  path = url.path();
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
    // A page reads through its own key only: what another page (or any web
    // content) asks of it is refused, and so is a folder its page no
    // longer shows. A request no content made (the program's own load, the
    // user's typed address) has no initiator.
    const QUrl initiator = job->initiator();
    const bool ownPage = initiator.isEmpty() || (initiator.scheme() == BrowserPage::KPageScheme && initiator.host() == key);
    if (!ownPage || !served.shown) {
      job->fail(QWebEngineUrlRequestJob::RequestDenied);
      return;
    }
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

// What a page makes of the network: a web page's own requests go; a page
// the program made or read from the disk reaches no network (its leaving
// for the web is decided where the engine asks about navigations), the
// program's map page only for its map tiles. A request is told by the
// page that makes it (its top document's address), so what a generated
// page still sends while the view turns to a web address is blocked too.
class NetworkForWebOnly : public QWebEngineUrlRequestInterceptor {
 public:
  explicit NetworkForWebOnly(BrowserPage* page) : QWebEngineUrlRequestInterceptor(page), page_(page) {}
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (!isNetworkScheme(info.requestUrl().scheme())) return;
    const QUrl first = info.firstPartyUrl();
    QString key, path;
    const bool mapPage = splitServed(first, key, path) && servedPages()[key].content == BrowserPage::Content::LocalWithWeb;
    if (page_->ShownContent() == BrowserPage::Content::Generated || !(isNetworkScheme(first.scheme()) || mapPage))
      info.block(true);
  }

 private:
  BrowserPage* page_;
};

// Runs in a script world of its own, which the page's scripts can neither
// see nor change, and notes the link of the user's last click in the page:
// a click a script makes (untrusted) counts for nothing, and a click beside
// any link clears the note. The page asks for the note when a navigation
// to the web comes (and clears it).
const char* const KClickedLinkScript = R"(
(function () {
  let clicked = null;
  window.addEventListener('click', function (event) {
    if (!event.isTrusted) return;
    let node = event.target;
    while (node && !(node.nodeType === 1 && (node.localName === 'a' || node.localName === 'area') &&
                     node.hasAttribute('href') && typeof node.href === 'string'))
      node = node.parentNode || node.host;
    clicked = node ? node.href : null;
  }, true);
  window.glossmithTakeClickedLink = function () {
    const link = clicked;
    clicked = null;
    return link;
  };
})();
)";
const char* const KTakeClickedLink =
    "typeof glossmithTakeClickedLink === 'function' ? glossmithTakeClickedLink() : null";

}  // namespace

BrowserPage::BrowserPage(QObject* parent) : QWebEnginePage(parent) {
  (void)kSchemesRegistered;
  installProgramSchemeHandlers(profile());
  nameProgramInUserAgent(profile());
  setUrlRequestInterceptor(new NetworkForWebOnly(this));
  QWebEngineScript clicks;
  clicks.setName("glossmith-clicked-link");
  clicks.setSourceCode(KClickedLinkScript);
  clicks.setInjectionPoint(QWebEngineScript::DocumentCreation);
  clicks.setWorldId(QWebEngineScript::ApplicationWorld);
  clicks.setRunsOnSubFrames(false);
  scripts().insert(clicks);
  ApplyContentSettings(content_);
}

BrowserPage::~BrowserPage() {
  for (auto it = servedPages().begin(); it != servedPages().end();)
    it = it->owner == this ? servedPages().erase(it) : std::next(it);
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
  const QString folder = Folder.isEmpty() ? QString() : QFileInfo(Folder).canonicalFilePath();
  QStringList also;
  for (const QString& file : AlsoFiles) also << QFileInfo(file).canonicalFilePath();
  // A folder this page showed before keeps its key, so the history's
  // addresses keep working; a text page gets a new one each time.
  QString key;
  if (!Html)
    for (auto it = servedPages().cbegin(); it != servedPages().cend(); ++it)
      if (it->owner == this && it->html.isNull() && it->folder == folder && it->content == content_ &&
          it->alsoFiles == also)
        key = it.key();
  if (key.isEmpty()) {
    key = newKey();
    Served served;
    served.owner = this;
    served.folder = folder;
    served.shownBase = ShownBase;
    served.content = content_;
    served.alsoFiles = also;
    if (Html) {
      const QString prefix = Folder == "/" ? QString() : QDir::cleanPath(Folder);
      served.pagePath = prefix + "/glossmith-page.html";
      served.html = *Html;
    }
    servedPages().insert(key, served);
  }
  ShowKey(key);
  QUrl address;
  address.setScheme(KPageScheme);
  address.setHost(key);
  address.setPath(Html ? servedPages()[key].pagePath : FilePath);
  return address;
}

void BrowserPage::ShowKey(const QString& Key) {
  // What the page showed before is no longer served: a text page goes for
  // good, a folder waits until the page's history comes back to it.
  if (!servedKey_.isEmpty() && servedKey_ != Key) {
    const auto before = servedPages().find(servedKey_);
    if (before != servedPages().end()) {
      if (!before->html.isNull()) servedPages().erase(before);
      else before->shown = false;
    }
  }
  servedKey_ = Key;
  if (Key.isEmpty()) return;
  const auto now = servedPages().find(Key);
  if (now != servedPages().end()) now->shown = true;
}

void BrowserPage::LoadHtml(const QString& Html, const QUrl& Base) {
  ApplyContentSettings(Content::Generated);
  const QByteArray bytes = Html.toUtf8();
  const bool folder = Base.isLocalFile() && QFileInfo(Base.toLocalFile()).isDir();
  if (!folder && bytes.size() <= KMaxInMemoryHtml) {
    ShowKey(QString());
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
    ShowKey(QString());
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

void BrowserPage::FollowIfClicked(const QUrl& Url) {
  const QPointer<BrowserPage> self(this);
  runJavaScript(KTakeClickedLink, QWebEngineScript::ApplicationWorld, [self, Url](const QVariant& clicked) {
    if (!self) return;
    if (clicked.isValid() && !clicked.isNull() &&
        QUrl(clicked.toString()).toString(QUrl::FullyEncoded) == Url.toString(QUrl::FullyEncoded)) {
      self->ApplyContentSettings(Content::Web);
      self->load(Url);
      return;
    }
    self->RefuseNavigation(Url);
  });
}

void BrowserPage::RefuseNavigation(const QUrl& Url) {
  const QString why = "A page's own navigation to " + Url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment) +
                      " was refused: a page the program shows leaves for the web only by a link the user clicks";
  if (frProt) frProt->AddItem(why);
  emit NavigationRefused(why);
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  QString key, path;
  const bool served = splitServed(url, key, path);
  // Another page's addresses are not this page's to show.
  if (served && servedPages()[key].owner != this) {
    RunAfterEngine(this, [this] {
      const QString why = "A navigation to the address of another page was refused: a page reads only its own files";
      if (frProt) frProt->AddItem(why);
      emit NavigationRefused(why);
    });
    return false;
  }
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
    // Generated content leaves for the web only by the user's own hand: an
    // address typed or taken from the history, or a link the user clicked.
    // A script's location, a form or a redirect cannot send what the page
    // holds out in an address. Whether the user clicked that link is known
    // only to the page's own script world, asked once the engine's call
    // has returned; the link is then followed from here.
    const bool userAsked = content_ == Content::Web || type == NavigationTypeTyped ||
                           type == NavigationTypeBackForward || type == NavigationTypeReload;
    if (!userAsked) {
      RunAfterEngine(this, [this, url, type] {
        if (type == NavigationTypeLinkClicked) FollowIfClicked(url);
        else RefuseNavigation(url);
      });
      return false;
    }
    ShowKey(QString());
    ApplyContentSettings(Content::Web);
  } else if (served) {
    ShowKey(key);
    ApplyContentSettings(servedPages()[key].content);
  } else if (url.scheme() == "data" || url.scheme() == "about" || url.scheme() == KSourceScheme) {
    ShowKey(QString());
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
