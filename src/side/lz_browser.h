// The web page of every embedded browser view: it decides each navigation
// before the engine follows it, so that the program's own links ("goto:",
// "catch..." addresses) run program actions and addresses of unknown kinds
// are never handed to the desktop.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

class QWebEngineView;

namespace gs {

class BrowserPage : public QWebEnginePage {
  Q_OBJECT
 public:
  // Catches decides, for the address as the program reads it
  // (percent-decoded, the scheme as the engine gives it: lower case),
  // whether the program takes the navigation over (a page loaded from
  // memory is never offered: its data address holds the page's links); Handle then runs with
  // that address once the engine's call has returned (acting inside it
  // would paint in the middle of the engine's own work).
  using Catcher = std::function<bool(const QString& Address)>;
  using Handler = std::function<void(const QString& Address)>;

  // Context: Handle runs only while it exists.
  BrowserPage(QObject* Context, QObject* Parent);
  void SetLinkCatcher(Catcher Catches, Handler Handle);

  // The address text of a URL as links name it: percent-decoded.
  static QString AddressText(const QUrl& Url);
  // True for the kinds of address the engine shows itself: web pages,
  // local files, pages made in memory and the program's own pages.
  static bool IsShownScheme(const QString& Scheme);

 protected:
  bool acceptNavigationRequest(const QUrl& Url, NavigationType Type, bool IsMainFrame) override;

 private:
  QPointer<QObject> context_;
  Catcher catches_;
  Handler handle_;
};

// The engine takes at most this much HTML from memory.
inline constexpr qsizetype KMaxHtmlInMemory = 2 * 1024 * 1024 - 1024;

// Shows Html in View under BaseUrl. HTML beyond what the engine takes from
// memory is written to SpillFile (its folder made) and loaded from there;
// false, with nothing loaded, when that file cannot be written.
bool LoadHtml(QWebEngineView* View, const QString& Html, const QUrl& BaseUrl, const QString& SpillFile);

}  // namespace gs
