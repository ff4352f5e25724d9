// The structure window: an outline of an editor window's document, made by
// running a stylesheet over the document text and shown as a web page (or
// as XML text). Links "goto:" + an xml:id in the outline take the editor
// window to that element.
#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "lz_keys.h"
#include "lz_widgets_app.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QWebEngineView;
class TSynEdit;
class TfrEditor;

class TfrStructure : public TForm {
  Q_OBJECT
 public:
  TfrStructure();
  ~TfrStructure() override;
  void FormCreate();
  void FormDestroy();

  // Shows the window with the outline of the document text XML.
  void ShowStructure(const std::string& XML);
  // S (when not blank) becomes the HTML pane's text; the pane's text is
  // shown in the browser under "source://html".
  void HTML2Browser(const std::string& S);
  // Loads the stylesheet named in edXSLStructFN into smXSL; with Report a
  // missing file is named in a message.
  void LoadXSLT(bool Report = true);
  // A link of the outline page: "goto:" + identifier moves TargetForm
  // there. True when the navigation is the program's (not followed).
  bool Chromium1BeforeBrowse(const QString& Address);
  // Acts on a caught "goto:" link.
  void GotoLink(const QString& Address);
  // The browser view, made when first needed.
  QWebEngineView* Browser();
  // xsl/extract_heads.xsl under the program folder.
  static std::string DefaultStylesheet();

  void edXSLStructFNKeyDown(QKeyEvent* Key);
  void edXSLStructFNDblClick();
  void PaneKeyDown(TSynEdit* Pane, uint16_t& Key, TShiftState Shift);

  QTabWidget* PageControl1 = nullptr;
  QWidget* tsBrowser = nullptr;
  QWidget* tsXML = nullptr;
  QWidget* tsXSL = nullptr;
  QWidget* tsHTML = nullptr;
  QWebEngineView* Chromium1 = nullptr;
  TSynEdit* smXML = nullptr;
  QLineEdit* edXSLStructFN = nullptr;
  TSynEdit* smXSL = nullptr;
  QPushButton* Button1 = nullptr;
  TSynEdit* smHTML = nullptr;
  // Shown in the status bar while an outline is being made.
  QPushButton* btStop = nullptr;

  QPointer<TfrEditor> TargetForm;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Closing the window stops an outline being made.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildDesign();
  TSynEdit* AddPane(QWidget* Page, const char* Name);
  // Puts the document text waiting for the XML pane into it, in slices;
  // done when the pane's tab is open.
  void FillXmlPane();

  // An outline is being made beside the window.
  bool working_ = false;
  // Stop was pressed, or the window closed, while the outline was made.
  bool stopRequested_ = false;
  // The document text goes into the XML pane only when its tab is open:
  // a large dictionary would otherwise grow a pane nobody looks at.
  // xmlToShow_ is the text waiting for it (the caller's while an outline
  // is made, then the copy pendingXml_ the outline was made from), or none.
  const std::string* xmlToShow_ = nullptr;
  std::shared_ptr<const std::string> pendingXml_;
  bool fillingXml_ = false;
};

extern TfrStructure* frStructure;
