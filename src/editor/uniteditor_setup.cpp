// The two layouts of an editor window over the same controls (text
// documents and dictionary work, with the trimmed layout of a second
// display of a dictionary) and the captions that show the key bound to the
// command a button, menu entry or tab runs.
//
// Controls are found by the names the layouts give; a name the window does
// not have is a defect of its design (uniteditor_layout.h).
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_widgets_splitter.h"
#include "uniteditor.h"
#include "uniteditor_layout.h"
#include "unitmain.h"

namespace gs {

QStringList& MissingLayoutControls() {
  static QStringList names;
  return names;
}

QObject* LayoutControl(const QObject* window, const char* name) {
  if (QObject* control = window->findChild<QObject*>(name)) return control;
  MissingLayoutControls() << name;
  qCritical("Editor layout defect: %s has no control named %s", qPrintable(window->objectName()), name);
  return nullptr;
}

}  // namespace gs

namespace {

using gs::LayoutControl;

// The tab widget that holds page, or nullptr.
QTabWidget* tabsOf(QWidget* page) {
  for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->indexOf(page) >= 0) return tabs;
  return nullptr;
}

// A tab page of the window by its name; a name that is no tab page of a
// tab widget counts as missing.
QWidget* tabPage(const QObject* window, const char* name) {
  auto* page = qobject_cast<QWidget*>(LayoutControl(window, name));
  if (page && !tabsOf(page)) {
    gs::MissingLayoutControls() << name;
    qCritical("Editor layout defect: %s is no tab page", name);
    return nullptr;
  }
  return page;
}

QString captionOf(QObject* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* action = qobject_cast<QAction*>(control)) return action->text();
  auto* page = qobject_cast<QWidget*>(control);
  if (QTabWidget* tabs = tabsOf(page)) return tabs->tabText(tabs->indexOf(page));
  return {};
}

void setCaption(QObject* control, const QString& caption) {
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    button->setText(caption);
  else if (auto* action = qobject_cast<QAction*>(control))
    action->setText(caption);
  else if (auto* page = qobject_cast<QWidget*>(control))
    if (QTabWidget* tabs = tabsOf(page)) tabs->setTabText(tabs->indexOf(page), caption);
}

// The window's control Name shown or hidden; a field of a form goes with
// its label.
void showControl(const QObject* window, const char* name, bool visible) {
  auto* control = qobject_cast<QWidget*>(LayoutControl(window, name));
  if (!control) return;
  auto* form = control->parentWidget() ? qobject_cast<QFormLayout*>(control->parentWidget()->layout()) : nullptr;
  if (form && form->indexOf(control) >= 0)
    form->setRowVisible(control, visible);
  else
    control->setVisible(visible);
}

// The tab of the window's page Name shown or hidden.
void showTab(const QObject* window, const char* name, bool visible) {
  QWidget* page = tabPage(window, name);
  if (QTabWidget* tabs = tabsOf(page)) tabs->setTabVisible(tabs->indexOf(page), visible);
}

// The window's page Name shown and brought to the front of its tabs.
void bringTabToFront(const QObject* window, const char* name) {
  QWidget* page = tabPage(window, name);
  if (QTabWidget* tabs = tabsOf(page)) {
    tabs->setTabVisible(tabs->indexOf(page), true);
    tabs->setCurrentWidget(page);
  }
}

// A row of a caption family: the command, the caption value around the key
// ("(" key ")" when Label is empty, else Label + key + ")") and the
// controls that get it.
struct CaptionRow {
  const char* command;
  const char* label;
  std::initializer_list<const char*> controls;
};

const CaptionRow kTextRows[] = {
    {"checkWellformedNess", "", {"btWellformedness", "miCheckWellformednessText"}},
    {"chunkSelection", "", {"miChunkSelection"}},
    {"detokenizeSelString", "", {"miDetokeniseSelection"}},
    {"doIndents", "", {"miDoIndents"}},
    {"goToMacros", "Go to macros (", {"btGoToMacros"}},
    {"goToXMLSnippets", "", {"btDictCodeSnippets", "miGoToXMLSnippets", "tsDictSnippets"}},
    {"insertBrowserLink", "", {"miInsertBrowserLink"}},
    {"partialTransform", "", {"miPartialTransform"}},
    // "Complete transform" runs the command the main button names.
    {"transform", "", {"miCompleteTransform"}},
    {"playAudioSnippet", "Play audio (", {"miPlayAudioSnippet"}},
    {"reloadDocument", "Reload (", {"miReloadDocument"}},
    {"saveDocument", "", {"btSave", "miSaveDocument"}},
    {"showCoordinatesOnMap", "", {"miShowCoordinatesOnMap"}},
    {"showDocumentStructure", "", {"miShowStructure"}},
    {"switchKeyTable", "", {"miSwitchKeyTable"}},
    // The command's name as the command-name table spells it.
    {"tokeniseSelText", "", {"miTokeniseSelection"}},
    {"useSecEditor", "", {"miUseSecEditor"}},
    {"validate", "", {"btValidate", "miValidateText"}},
    {"showQueryDialog", "", {"btQuery"}},
    {"insertPHRElement", "", {"miInsertPHRElement"}},
};

const CaptionRow kDictRows[] = {
    {"browseDictEntry", "Browse (", {"btBrowseDictEntry", "miBrowsedictEntry"}},
    {"checkWellformedNess", "Check wellformedness (", {"miCheckWellformedness"}},
    {"createEntryID", "Entry ID (", {"btCreateEntryID", "miCreateEntryID"}},
    {"createSenseIDs", "Sense IDs (", {"btCreateSenseIDs", "miCreateSenseIDs"}},
    {"deleteDictRecord", "Delete this entry (", {"miDeleteDictRecord"}},
    {"doIndents", "Do indents (", {"miXmlIndents"}},
    {"goToDictEntryTemplates", "", {"miGoToEntryTemplates", "tsDictEntryTemplates"}},
    {"goToDictSnippets", "Dict. snippets (", {"tsDictSnippets"}},
    {"nextDictEntry", "Next item (", {"btNextDictRecord", "miNextItem"}},
    {"prevDictEntry", "Prev. item (", {"btPrevDictRecord", "miPrevitem"}},
    {"saveDocument", "Save dict. (", {"btSave", "miSaveDictionary"}},
    {"toggleReleased", "Toggle released (", {"miToggleReleased"}},
    {"validate", "Validate (", {"miValidate"}},
};

}  // namespace

QString gs::TextCaptionCommand(const QString& ControlName) {
  for (const CaptionRow& row : kTextRows)
    for (const char* name : row.controls)
      if (ControlName == name) return row.command;
  return {};
}

namespace {

template <size_t N>
void assignShortcuts(QObject* window, const TSynEdit* table, const CaptionRow (&rows)[N]) {
  if (!table) return;
  for (int i = 0, n = table->Lines().Count(); i < n; ++i) {
    const QString line = table->Lines().WideStrings(i).trimmed();
    const int equals = line.indexOf('=');
    if (equals < 0) continue;
    const QString key = line.left(equals).trimmed();
    const QString command = line.mid(equals + 1).trimmed();
    for (const CaptionRow& row : rows) {
      if (command.compare(row.command, Qt::CaseInsensitive) != 0) continue;
      const QString value = QString(*row.label ? row.label : "(") + key + ")";
      for (const char* name : row.controls) {
        QObject* control = LayoutControl(window, name);
        if (!control) continue;
        if (value.startsWith('(')) {
          const QString current = captionOf(control);
          const int paren = current.indexOf('(');
          setCaption(control, (paren < 0 ? current : current.left(paren)).trimmed() + " " + value);
        } else {
          setCaption(control, value);
        }
      }
    }
  }
}

}  // namespace

void TfrEditor::AssignTextShortcutsToControls() {
  if (Form1) assignShortcuts(this, Form1->smShortCuts, kTextRows);
}

void TfrEditor::AssignDictShortcutsToControls() { assignShortcuts(this, smDictShortCuts, kDictRows); }

void TfrEditor::ShowTextLayout() {
  smDictShortCutsChanged = false;
  for (const char* name :
       {"btCreateSecDictEditor", "Splitter7", "btPrevDictRecord", "btNextDictRecord", "cbDictStatus", "btBrowseDictEntry"})
    showControl(this, name, false);
  edXMLFN->show();
  SetPagePopup(smEditor[0], pmSMTextEditor);

  if (Form1) {
    const struct {
      const char* button;
      const char* label;
      const char* command;
    } mainButtons[] = {
        {"btTransform", "Transform (", "transform"},
        {"btStructure", "Structure (", "showDocumentStructure"},
        {"btWellformedness", "Well-formed (", "checkWellformedNess"},
        {"btValidate", "Validate (", "validate"},
        // "save" also finds a line that binds saveDocument.
        {"btSave", "Save (", "save"},
        {"btQuery", "Query (", "showQueryDialog"},
        {"btToggleParallel", "Jump to other editor (", "toggleParallelEditor"},
    };
    for (const auto& b : mainButtons)
      setCaption(LayoutControl(this, b.button), b.label + QString::fromStdString(Form1->GetKeyString(b.command)) + ")");
  }

  showTab(this, "tsDict", false);
  showTab(this, "tsDictControls", false);
  for (const char* name : {"tsDictProfile", "tsDictConfig", "tsDictHeader", "tsDictShortCuts", "tsDictQueryTemplates",
                           "tsDictSnippets", "tsDictEntryTemplates", "tsTextImport"})
    showTab(this, name, false);
  bringTabToFront(this, "tsTextControls");
}

void TfrEditor::InitDictForm() {
  ShowDictPanel();
  showTab(this, "tsDict", true);
  for (const char* name : {"tsDictProfile", "tsDictConfig", "tsDictHeader", "tsDictShortCuts", "tsDictQueryTemplates",
                           "tsDictSnippets", "tsDictEntryTemplates", "tsTextImport"})
    showTab(this, name, true);
  for (const char* name : {"tsCSSSnippets", "tsXMLConfig", "tsXMLSnippets", "tsAttributeAssignments"})
    showTab(this, name, false);
  showControl(this, "cbBrowserEditing", false);
  // Only the window that holds the dictionary document opens displays of it.
  if (IsFirstStandaloneDict()) btCreateSecDictEditor->show();
  if (DocType == 1) InitSecDictDisplay();
  if (DocType == 0 || DocType == 1) {
    for (const char* name : {"edPW", "edUser", "edTablename", "edBasexRest", "edRequestContentType",
                             "edRequestTransferEncoding", "cbBrowserEditing"})
      showControl(this, name, false);
  }
  LoadFullText(std::string(), std::string(), false);

  showTab(this, "tsDict", true);
  showTab(this, "tsDictControls", true);
  showTab(this, "tsTextControls", false);
  btStructure->hide();
  for (const char* name : {"tsParallel", "tsAnnots", "tsList", "tsHTML", "tsLingFuncs", "tsCSS", "tsJS"})
    showTab(this, name, false);
  for (const char* name : {"btPrevDictRecord", "btNextDictRecord", "cbDictStatus", "btBrowseDictEntry"})
    showControl(this, name, true);
  for (const char* name : {"edXMLFN", "Splitter2", "cbInsertCSSOnSave"}) showControl(this, name, false);
  HideEditorTabs();
  // Hiding a tab hides its page too: the entry editor stays in view
  // without its tab.
  PageControl3->setCurrentWidget(tsEd[0]);
  tsEd[0]->show();
  showControl(this, "Splitter7", true);
  SetPagePopup(smEditor[0], pmSMDictEditor);
  bringTabToFront(this, "tsBrowser");

  if (DocType >= 0 && DocType <= 2) {
    showTab(this, "tsXMLConfig", true);
    showControl(this, "grBoSynchro", false);
    showControl(this, "grBoConfigVaria", false);
  }
  if (DocType == 2) {
    bringTabToFront(this, "tsDict");
    bringTabToFront(this, "tsDictConfig");
    edPW->setFocus();
  }
}

void TfrEditor::SetPagePopup(TSynEdit* page, QMenu* menu) {
  disconnect(page, &QWidget::customContextMenuRequested, this, nullptr);
  page->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page, &QWidget::customContextMenuRequested, this,
          [page, menu](const QPoint& at) { menu->popup(page->mapToGlobal(at)); });
}

void TfrEditor::InitSecDictDisplay() {
  cbQueryTemplates->setEnabled(false);
  for (const char* name :
       {"tsDictProfile", "tsDictHeader", "tsDictShortCuts", "tsDictQueryTemplates", "tsDictConfig", "tsXSL"})
    showTab(this, name, false);
  btCreateSecDictEditor->hide();
  SetChangedStatus(false);
}

void TfrEditor::smDictShortCutsKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  DictBlockEditorKeyDown(Sender, Key, Shift, smDictShortCutsChanged);
}

void TfrEditor::ConnectDictKeyTable() {
  smDictShortCuts->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) {
    smDictShortCutsKeyDown(sender, key, shift);
  };
  // Captions and second displays follow the key table as it is typed.
  connect(smDictShortCuts, &QsciScintilla::textChanged, this, [this] {
    smDictShortCutsChanged = true;
    AssignDictShortcutsToControls();
    if (Form1) Form1->ActualiseSecDictEditors(this);
  });
}
