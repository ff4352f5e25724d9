// The editor window's controls of its stylesheet runs and side editors
// (XSL, XSL errors, CSS, HTML, JS and Debug tabs, the Browser tab's
// browser), made by uniteditor_xslt_design.cpp. Object names are the member
// names.
#pragma once

class QAction;
class QCheckBox;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWebEngineView;
class QWidget;
class TStatusBar;
class TSynEdit;

struct EditorXsltControls {
  // tsXSL: "Apply XSLT" and its target; popup pmXSL
  QPushButton* buttonApplyXSLT = nullptr;
  QRadioButton* rbBrowser = nullptr;         // "Browse"
  QRadioButton* rbReturnToEditor = nullptr;  // "Return to editor"
  QAction* MenuItem11 = nullptr;             // "Choose colour (CTRL + O)"
  QAction* MenuItem15 = nullptr;             // "Indent"
  QAction* MenuItem20 = nullptr;             // "Find all @classes"
  QAction* MenuItem40 = nullptr;             // "Extract template nodes"
  QAction* MenuItem29 = nullptr;             // "Go to XML editor (F7)"
  QAction* MenuItem16 = nullptr;             // "Retransform all in directory"
  // tsXSLErrors
  TSynEdit* smXSLErrors = nullptr;
  // tsCSS; popup pmCSS
  QCheckBox* cbAutoSaveCSS = nullptr;  // "Auto Save"
  QListWidget* ListBox1 = nullptr;
  QMenu* pmCSS = nullptr;
  QAction* MenuItem18 = nullptr;  // "Show Colour Dialogue (CTRL + O)"
  QAction* MenuItem33 = nullptr;  // "Redo Labels (F5)"
  QAction* MenuItem30 = nullptr;  // "Go to XML Editor (F7)"
  // tsHTML; popup pmHTML
  QPushButton* Button29 = nullptr;  // "Browse"
  QMenu* pmHTML = nullptr;
  QAction* MenuItem19 = nullptr;  // "Extract classes"
  QAction* MenuItem31 = nullptr;  // "Go to XML Editor (F7)"
  // tsJS: the lists "JSFuncs" and "JQuery"; popup pmJS
  QTabWidget* pcJSLists = nullptr;
  QWidget* tsJSFuncs = nullptr;
  QWidget* tsJQuery = nullptr;
  QListWidget* lbJSFuncs = nullptr;
  QMenu* pmJS = nullptr;
  QAction* MenuItem50 = nullptr;  // "Extract functions (F5)"
  // tsDebug: the history of loaded addresses, newest first
  TSynEdit* smLoadItems = nullptr;
  // tsBrowser: the embedded browser (made when first needed) and its
  // status bar
  QWidget* pnChromium1 = nullptr;
  QWebEngineView* Chromium1 = nullptr;
  TStatusBar* sb1 = nullptr;
  // Under the pages: "Complete transform (F8)" of the page popup, and the
  // Cancel of a running Saxon transformation
  QAction* miCompleteTransform = nullptr;
  QPushButton* btCancelTransform = nullptr;
};
