// The one web page class behind every embedded browser of the program, and
// the routines that talk to a page: its source, script calls and HTML text
// of any size.
//
// The engine asks the page about navigations and hands it console messages
// from inside its own calls; opening windows or loading pages from there
// would re-enter it. So a page only decides there, and whatever the
// decision sets off runs once the engine's call has returned.
#pragma once

#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

class QWebEngineView;

// The program-wide flag by which key handlers mark a key as handled (a key
// sent from the entry form's page, the list-filter pane, the suggestions).
extern bool bDone;

namespace gs {

// A navigation's verdict: Accept false cancels it; After (when set) runs
// after the engine's call has returned.
struct NavigationDecision {
  bool Accept = true;
  std::function<void()> After;
};

class BrowserPage : public QWebEnginePage {
  Q_OBJECT
 public:
  // What a page shows decides what its content may do.
  enum class Content {
    // HTML the program made, or a local file: it reads the files beside it
    // (through KPageScheme) and nothing else, reaches no network, and
    // leaves for the web only when the user follows a link.
    Generated,
    // The program's own map page: the files beside it, and the web for its
    // map tiles.
    LocalWithWeb,
    // A web address: the engine's rules for the web.
    Web
  };

  // The scheme through which local files and HTML text are shown: a page
  // reads the files of its own folder through it, under a key of its own
  // (the host of its addresses) that no other page is answered for. It is
  // no local scheme, so a page shown through it reads no other file.
  static constexpr const char* KPageScheme = "gs-html";
  // The program's own addresses: "source://html" names a page shown from
  // memory, "goto:" followed by an xml:id a link from generated HTML back
  // into a document. The engine knows them, so it never hands them to the
  // desktop as an unknown kind.
  static constexpr const char* KSourceScheme = "source";
  static constexpr const char* KGotoScheme = "goto";

  explicit BrowserPage(QObject* parent = nullptr);
  ~BrowserPage() override;

  // Asked for every navigation but the showing of HTML text, with its
  // address as text (percent escapes decoded, the scheme as the engine
  // spells it: lower case; a local file as its file address).
  std::function<NavigationDecision(const QString& Address, bool IsMainFrame)> OnNavigation;
  // Every console message with the address of the script that wrote it;
  // called after the engine's call has returned.
  std::function<void(const QString& Message, const QString& Source)> OnConsoleMessage;

  // Scripts of web pages may open windows (shown in this page) and use the
  // clipboard, as the browser window's own view allows.
  void AllowScriptWindowsAndClipboard();
  // True for the kinds of address the engine shows itself: web pages,
  // local files, pages made in memory and the program's own pages.
  static bool IsShownScheme(const QString& Scheme);
  // Shows HTML text as a generated page under Base; with a local folder
  // as Base the page reads the files of that folder.
  void LoadHtml(const QString& Html, const QUrl& Base);
  // Loads an address: a local file as LocalContent (which reads the files
  // of its folder and AlsoFiles), anything else as a web page.
  void LoadAddress(const QUrl& Url, Content LocalContent = Content::Generated, const QStringList& AlsoFiles = {});
  // The address as the user reads it: a page shown through KPageScheme
  // reads as its file (or as the base its HTML text was shown under).
  static QUrl ShownUrl(const QUrl& Url);
  Content ShownContent() const { return content_; }

 signals:
  // A navigation the page's content asked for was refused; Why says what
  // and why (the log window gets it too).
  void NavigationRefused(const QString& Why);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                const QString& sourceID) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  // The one settings routine of every embedded view: what the content
  // now shown may do.
  void ApplyContentSettings(Content Shown);
  // Serves Folder (may be empty) and, when Html is given, that text as the
  // page at PagePath; the address of the page or of the file FilePath.
  QUrl Serve(const QString& Folder, const QString& FilePath, const QByteArray* Html, const QUrl& ShownBase,
             const QStringList& AlsoFiles);
  // Makes Key the one this page shows (none: the page shows nothing of the
  // scheme): the key shown before is no longer served.
  void ShowKey(const QString& Key);
  // Loads Url (a web address a navigation of generated content asked
  // for) when it is the link the user clicked last in the page; otherwise
  // the log says it was refused.
  void FollowIfClicked(const QUrl& Url);
  void RefuseNavigation(const QUrl& Url);

  bool opensWindows_ = false;
  Content content_ = Content::Generated;
  QString servedKey_;
};

// Runs Action after the current engine call (or event) has returned, unless
// Context is gone by then.
void RunAfterEngine(QObject* Context, std::function<void()> Action);

// The address the engine reports as text: percent escapes decoded.
QString NavigationAddress(const QUrl& Url);

// The engine's largest in-memory HTML text, in bytes of its UTF-8 form.
constexpr qsizetype KMaxInMemoryHtml = 2 * 1024 * 1024 - 64 * 1024;

// The source of the page the view shows (its document as it stands now).
// Waits for the engine while the application's events run, at most
// TimeoutMs; then the result is empty and the log says so.
QString GetSource(QWebEngineView* Browser, int TimeoutMs = 10000);

// Text as a JavaScript string literal (JSON-encoded, in double quotes).
QString JavaScriptString(const QString& Text);

// Script text that calls Function with the arguments as JSON strings,
// separated by a comma and a blank: setGeoArrow("48.2", "16.3").
QString ScriptCall(const QString& Function, const QStringList& Arguments);

}  // namespace gs
