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
  // The scheme of pages too large for the engine's in-memory HTML loads.
  static constexpr const char* KHtmlScheme = "gs-html";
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
  // spells it: lower case).
  std::function<NavigationDecision(const QString& Address, bool IsMainFrame)> OnNavigation;
  // Every console message with the address of the script that wrote it;
  // called after the engine's call has returned.
  std::function<void(const QString& Message, const QString& Source)> OnConsoleMessage;

  // Scripts may open windows (shown in this page) and use the clipboard.
  void AllowScriptWindowsAndClipboard();
  // True for the kinds of address the engine shows itself: web pages,
  // local files, pages made in memory and the program's own pages.
  static bool IsShownScheme(const QString& Scheme);
  // Shows HTML text as a page under Base; a text above the engine's limit
  // for in-memory HTML is served through KHtmlScheme instead.
  void LoadHtml(const QString& Html, const QUrl& Base);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                const QString& sourceID) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  bool opensWindows_ = false;
  QString largeHtmlKey_;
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
