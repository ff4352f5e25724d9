// The editor window's controls as its layouts and caption routines name
// them: every named control exists with its caption, each caption row shows
// its key, the two layouts show their own controls, and the buttons and
// menu items whose commands exist run them.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "editor_fixture.h"
#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_widgets_splitter.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor_placement.h"

namespace {

// Checks the editor window against tables. kNamedControls lists controls found through
// gs::LayoutControl by object name, with their kind and caption. The caption rows bind each
// command to a generated ALT+SHIFT key, in the main form's key table for the text layout or the
// window's own table for the dictionary layout, and expect every listed control's caption to show
// that key. captionOf and tabsOf read a caption the same way from buttons, actions, menus and tab
// pages, and tabShown asks whether a page's tab is visible. Other tests switch windows to the
// dictionary layout with DocType and InitDictForm, run commands from buttons, menus and keys, and
// check window placement through gs::EditorWindowBounds and through real windows.
enum class Kind { Button, Item, Tab, Menu, Widget };

// One expected control: the object name looked up and the kind the test checks by casting.
struct NamedControl {
  const char* name;
  Kind kind;
  // The design caption up to its key hint; empty for controls without one.
  const char* caption;
};

// The controls that the window's layouts, caption rows and shell handlers
// name.
const NamedControl kNamedControls[] = {
    // main buttons captioned with their keys
    {"btTransform", Kind::Button, "Transform"},
    {"btStructure", Kind::Button, "Structure"},
    {"btWellformedness", Kind::Button, "Well-formed"},
    {"btValidate", Kind::Button, "Validate"},
    {"btSave", Kind::Button, "Save"},
    {"btQuery", Kind::Button, "Query"},
    {"btToggleParallel", Kind::Button, "Jump to other editor"},
    // shown and hidden by the layouts
    {"btCreateSecDictEditor", Kind::Button, "Duplicate editor"},
    {"Splitter7", Kind::Widget, ""},
    {"Splitter2", Kind::Widget, ""},
    {"btPrevDictRecord", Kind::Button, "Prev."},
    {"btNextDictRecord", Kind::Button, "Next"},
    {"cbDictStatus", Kind::Widget, ""},
    {"btBrowseDictEntry", Kind::Button, "Browse entry"},
    {"edXMLFN", Kind::Widget, ""},
    {"cbBrowserEditing", Kind::Widget, ""},
    {"edPW", Kind::Widget, ""},
    {"edUser", Kind::Widget, ""},
    {"edTablename", Kind::Widget, ""},
    {"edBasexRest", Kind::Widget, ""},
    {"edRequestContentType", Kind::Widget, ""},
    {"edRequestTransferEncoding", Kind::Widget, ""},
    {"cbInsertCSSOnSave", Kind::Widget, ""},
    {"grBoSynchro", Kind::Widget, ""},
    {"grBoConfigVaria", Kind::Widget, ""},
    {"cbQueryTemplates", Kind::Widget, ""},
    // tabs
    {"tsTextControls", Kind::Tab, "Text"},
    {"tsDictControls", Kind::Tab, "Dict."},
    {"tsDict", Kind::Tab, "Dict."},
    {"tsDictProfile", Kind::Tab, "Profile"},
    {"tsDictConfig", Kind::Tab, "Dict. config."},
    {"tsDictHeader", Kind::Tab, "Header"},
    {"tsDictShortCuts", Kind::Tab, "Short cuts"},
    {"tsDictQueryTemplates", Kind::Tab, "Query templates"},
    {"tsDictSnippets", Kind::Tab, "Dict. snippets"},
    {"tsDictEntryTemplates", Kind::Tab, "Entry templates"},
    {"tsTextImport", Kind::Tab, "Text"},
    {"tsCSSSnippets", Kind::Tab, "CSS snippets"},
    {"tsXMLConfig", Kind::Tab, "Config"},
    {"tsXMLSnippets", Kind::Tab, "Code snippets"},
    {"tsAttributeAssignments", Kind::Tab, "Attribute assignments"},
    {"tsParallel", Kind::Tab, "Parallel"},
    {"tsAnnots", Kind::Tab, "Annotations"},
    {"tsList", Kind::Tab, "List"},
    {"tsHTML", Kind::Tab, "HTML"},
    {"tsLingFuncs", Kind::Tab, "Ling. funcs."},
    {"tsCSS", Kind::Tab, "CSS"},
    {"tsJS", Kind::Tab, "JS"},
    {"tsBrowser", Kind::Tab, "Browser"},
    {"tsXSL", Kind::Tab, "XSL"},
    {"tsDebug", Kind::Tab, "Debug"},
    {"tsXSLErrors", Kind::Tab, "XSL errors"},
    // the page popup and its "LING. STUFF" menu
    {"pmSMTextEditor", Kind::Menu, ""},
    {"miSaveDocument", Kind::Item, "Save document"},
    {"miReloadDocument", Kind::Item, "Reload document"},
    {"miCheckWellformednessText", Kind::Item, "Check wellformedness"},
    {"miValidateText", Kind::Item, "Validate"},
    {"miDoIndents", Kind::Item, "Do indents"},
    {"miShowStructure", Kind::Item, "Show structure"},
    {"miGoToXMLSnippets", Kind::Item, "Go to XML snippets"},
    {"miPartialTransform", Kind::Item, "Partial transform"},
    {"miUseSecEditor", Kind::Item, "Use sec. editor"},
    {"miSwitchKeyTable", Kind::Item, "Switch key table"},
    {"miShowCoordinatesOnMap", Kind::Item, "Show coords. on map"},
    {"miInsertBrowserLink", Kind::Item, "Insert link from browser"},
    {"N5", Kind::Menu, "LING. STUFF"},
    {"miTokeniseSelection", Kind::Item, "Tokenise selection"},
    {"miChunkSelection", Kind::Item, "Markup sentences in selection"},
    {"miDetokeniseSelection", Kind::Item, "De-tokenise selection"},
    {"miInsertPHRElement", Kind::Item, "Insert phr element"},
    {"miPlayAudioSnippet", Kind::Item, "Play audio snippet"},
    // the dictionary controls and the entry editor's popup
    {"btCreateEntryID", Kind::Button, "Entry ID"},
    {"btCreateSenseIDs", Kind::Button, "Sense IDs"},
    {"btDictCodeSnippets", Kind::Button, "Dict. snippets"},
    {"pmSMDictEditor", Kind::Menu, ""},
    {"miPrevitem", Kind::Item, "Prev. item"},
    {"miNextItem", Kind::Item, "Next item"},
    {"miBrowsedictEntry", Kind::Item, "Browse entry"},
    {"miXmlIndents", Kind::Item, "Do Indents"},
    {"MenuItem82", Kind::Item, "Go to dict. snippets"},
    {"miGoToEntryTemplates", Kind::Item, "Go to entry templates"},
    {"miSaveDictionary", Kind::Item, "Save dictionary"},
    {"miDeleteDictRecord", Kind::Item, "Delete this record"},
    {"miToggleReleased", Kind::Item, "Toggle released"},
    {"miCheckWellformedness", Kind::Item, "Check wellformedness"},
    {"miValidate", Kind::Item, "Validate"},
    {"miCheckDuplicateAttributes2", Kind::Item, "Check for duplicate IDs"},
    {"miCheckExamplePointers", Kind::Item, "Check integrity of example ref's"},
    {"miCreateEntryID", Kind::Item, "Create entry ID"},
    {"miCreateSenseIDs", Kind::Item, "Do sense IDs"},
    {"MenuItem85", Kind::Item, "Dict2CB"},
    // the shell: panels, buttons, side texts and menus
    {"Panel3", Kind::Widget, ""},
    {"Panel10", Kind::Widget, ""},
    {"Panel19", Kind::Widget, ""},
    {"Panel24", Kind::Widget, ""},
    {"Panel25", Kind::Widget, ""},
    {"Panel28", Kind::Widget, ""},
    {"pnSuggest", Kind::Widget, ""},
    {"PageControl2", Kind::Widget, ""},
    {"PageControl3", Kind::Widget, ""},
    {"PageControl6", Kind::Widget, ""},
    {"Button1", Kind::Button, "Cont. form"},
    {"Button4", Kind::Button, "Create List"},
    {"Button5", Kind::Button, "Bookmarks"},
    {"Button6", Kind::Button, "Files"},
    {"Button22", Kind::Button, "CHROME"},
    {"Button23", Kind::Button, ""},
    {"Button30", Kind::Button, ""},
    {"Button33", Kind::Button, ""},
    {"btGoToMacros", Kind::Button, "Macros"},
    {"btReloadDictEntry", Kind::Button, ""},
    {"edBrowseFN", Kind::Widget, ""},
    {"cbTsHTMLVisible", Kind::Widget, ""},
    {"rbSaxon", Kind::Button, "Saxon"},
    {"rbMSXML", Kind::Button, "libxslt"},
    {"smXSL", Kind::Widget, ""},
    {"smCodeSnippets", Kind::Widget, ""},
    {"smCSSSnippets", Kind::Widget, ""},
    {"smHTML", Kind::Widget, ""},
    {"smCSS", Kind::Widget, ""},
    {"smJS", Kind::Widget, ""},
    {"edXSLFN", Kind::Widget, ""},
    {"edSnippetsFN", Kind::Widget, ""},
    {"edCSSSnippetsFN", Kind::Widget, ""},
    {"edHTMLFN", Kind::Widget, ""},
    {"edCSSFN", Kind::Widget, ""},
    {"edJSFN", Kind::Widget, ""},
    {"lbXSLTemplates", Kind::Widget, ""},
    {"lbCSSLabels", Kind::Widget, ""},
    {"lbJQuery", Kind::Widget, ""},
    {"lbTEIItems", Kind::Widget, ""},
    {"MenuItem26", Kind::Item, "Control form"},
    {"MenuItem69", Kind::Item, "Bookmarks"},
    {"MenuItem68", Kind::Item, "Recent files"},
    {"MenuItem35", Kind::Item, "Open forms"},
    {"MenuItem70", Kind::Item, "Macros"},
    {"MenuItem71", Kind::Item, "Queries"},
    {"MenuItem72", Kind::Item, "Log"},
    {"MenuItem73", Kind::Item, "Geonames"},
    {"MenuItem74", Kind::Item, "Unicode charts"},
    {"MenuItem75", Kind::Item, "Inspector form"},
    {"MenuItem8", Kind::Item, "Suggest form"},
    {"pmFiles", Kind::Menu, ""},
    {"MenuItem27", Kind::Item, "Copy path and filename to clipboard"},
    {"pmXSL", Kind::Menu, ""},
    {"MenuItem9", Kind::Item, "Go to code cnippets"},
    {"sbDictItem", Kind::Widget, ""},
    {"sbImportTextMessages", Kind::Widget, ""},
    // the List tab, the debug pane, the browser's status bar
    {"edManualListQuery", Kind::Widget, ""},
    {"lbList", Kind::Widget, ""},
    {"pmList", Kind::Menu, ""},
    {"MenuItem51", Kind::Item, "Entries to clipboard"},
    {"MenuItem52", Kind::Item, "Items to clipboard"},
    {"sbListLength", Kind::Widget, ""},
    {"sbListFN", Kind::Widget, ""},
    {"tsListItem", Kind::Tab, "List item"},
    {"smList", Kind::Widget, ""},
    {"tsListFilter", Kind::Tab, "Filter list"},
    {"smListFilter", Kind::Widget, ""},
    {"edFilterListItems", Kind::Widget, ""},
    {"smDebug", Kind::Widget, ""},
    {"sb1", Kind::Widget, ""},
    {"MenuItem41", Kind::Item, "Add to bookmarks"},
    {"MenuItem45", Kind::Item, "Browser"},
    {"MenuItem46", Kind::Item, "Copy filename to clipboard"},
};

// A caption row: the command, the label before the key (empty: the
// control keeps its own caption and gets " (" key ")") and the controls.
struct CaptionRow {
  // The command as written in a key table line; the same command may appear in both row tables
  // with different controls.
  const char* command;
  const char* label;
  // Object names of every control whose caption should carry the key; buttons, menu items and tab
  // pages can be mixed.
  QStringList controls;
};

// Rows for the text layout. Row i is bound to ALT+SHIFT plus the letter 'A'+i, so order matters:
// the 19 rows use A to S. goToMacros, the fifth row, must therefore read exactly "Go to macros
// (ALT+SHIFT+E)".
const CaptionRow kTextRows[] = {
    {"checkWellformedNess", "", {"btWellformedness", "miCheckWellformednessText"}},
    {"chunkSelection", "", {"miChunkSelection"}},
    {"detokenizeSelString", "", {"miDetokeniseSelection"}},
    {"doIndents", "", {"miDoIndents"}},
    {"goToMacros", "Go to macros (", {"btGoToMacros"}},
    {"goToXMLSnippets", "", {"btDictCodeSnippets", "miGoToXMLSnippets", "tsDictSnippets"}},
    {"insertBrowserLink", "", {"miInsertBrowserLink"}},
    {"partialTransform", "", {"miPartialTransform"}},
    {"playAudioSnippet", "Play audio (", {"miPlayAudioSnippet"}},
    {"reloadDocument", "Reload (", {"miReloadDocument"}},
    {"saveDocument", "", {"btSave", "miSaveDocument"}},
    {"showCoordinatesOnMap", "", {"miShowCoordinatesOnMap"}},
    {"showDocumentStructure", "", {"miShowStructure"}},
    {"switchKeyTable", "", {"miSwitchKeyTable"}},
    {"tokeniseSelText", "", {"miTokeniseSelection"}},
    {"useSecEditor", "", {"miUseSecEditor"}},
    {"validate", "", {"btValidate", "miValidateText"}},
    {"showQueryDialog", "", {"btQuery"}},
    {"insertPHRElement", "", {"miInsertPHRElement"}},
};

// Rows for the dictionary layout, keyed A to L in the same way; nextDictEntry is the eighth row,
// so both its controls must read "Next item (ALT+SHIFT+H)". btSave appears here and in the text
// rows with different expectations, each checked in its own window.
const CaptionRow kDictRows[] = {
    {"browseDictEntry", "Browse (", {"btBrowseDictEntry", "miBrowsedictEntry"}},
    {"checkWellformedNess", "Check wellformedness (", {"miCheckWellformedness"}},
    {"createEntryID", "Entry ID (", {"btCreateEntryID", "miCreateEntryID"}},
    {"createSenseIDs", "Sense IDs (", {"btCreateSenseIDs", "miCreateSenseIDs"}},
    {"deleteDictRecord", "Delete this entry (", {"miDeleteDictRecord"}},
    {"doIndents", "Do indents (", {"miXmlIndents"}},
    {"goToDictEntryTemplates", "", {"miGoToEntryTemplates", "tsDictEntryTemplates"}},
    {"nextDictEntry", "Next item (", {"btNextDictRecord", "miNextItem"}},
    {"prevDictEntry", "Prev. item (", {"btPrevDictRecord", "miPrevitem"}},
    {"saveDocument", "Save dict. (", {"btSave", "miSaveDictionary"}},
    {"toggleReleased", "Toggle released (", {"miToggleReleased"}},
    {"validate", "Validate (", {"miValidate"}},
};

// Walks up from the page instead of taking its parent, since a QTabWidget keeps its pages inside
// an inner stacked widget. Returns the first ancestor that holds the page as a tab, or null for a
// widget that is no tab page.
QTabWidget* tabsOf(QWidget* page) {
  for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->indexOf(page) >= 0) return tabs;
  return nullptr;
}

// The menu check comes before the generic widget branch because a QMenu is itself a QWidget. Any
// other widget gets its tab text if it is a tab page; everything else gets an empty caption.
QString captionOf(QObject* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* item = qobject_cast<QAction*>(control)) return item->text();
  if (auto* menu = qobject_cast<QMenu*>(control)) return menu->title();
  auto* page = qobject_cast<QWidget*>(control);
  QTabWidget* tabs = page ? tabsOf(page) : nullptr;
  return tabs ? tabs->tabText(tabs->indexOf(page)) : QString();
}

// The caption up to its key hint.
QString labelOf(const QString& caption) { return caption.left(caption.indexOf('(')).trimmed(); }

// Reports the tab's own visibility flag, not whether the window is on screen; a page in no tab
// widget counts as not shown.
bool tabShown(QWidget* page) {
  QTabWidget* tabs = tabsOf(page);
  return tabs && tabs->isTabVisible(tabs->indexOf(page));
}

}  // namespace

// Opens one empty window, which the layout test expects to show the text layout.
class Controls : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    editor = openEmpty();
  }
  TfrEditor* editor = nullptr;
};

// Each name must resolve to an object with that name and kind; a Tab only has to be a page of some
// tab widget. Captions are compared up to their first '(' and trimmed, so a key hint added from
// the key table does not matter. An empty caption skips that check.
TEST_F(Controls, EveryNamedControlExistsWithItsKindAndCaption) {
  for (const NamedControl& c : kNamedControls) {
    SCOPED_TRACE(c.name);
    QObject* control = gs::LayoutControl(editor, c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->objectName(), c.name);
    switch (c.kind) {
      case Kind::Button: EXPECT_NE(qobject_cast<QAbstractButton*>(control), nullptr); break;
      case Kind::Item: EXPECT_NE(qobject_cast<QAction*>(control), nullptr); break;
      case Kind::Menu: EXPECT_NE(qobject_cast<QMenu*>(control), nullptr); break;
      case Kind::Tab: EXPECT_NE(tabsOf(qobject_cast<QWidget*>(control)), nullptr); break;
      case Kind::Widget: EXPECT_NE(qobject_cast<QWidget*>(control), nullptr); break;
    }
    if (*c.caption) EXPECT_EQ(labelOf(captionOf(control)), c.caption);
  }
  // Per-page controls follow a numbering pattern: page 1 needs smEditor001 (three digits,
  // zero-padded), tsEd1 and Button10.
  for (int i = 1; i <= TfrEditor::KPageCount; ++i) {
    EXPECT_NE(editor->findChild<QWidget*>(QString("smEditor%1").arg(i, 3, 10, QChar('0'))), nullptr) << i;
    EXPECT_NE(editor->findChild<QWidget*>(QString("tsEd%1").arg(i)), nullptr) << i;
    EXPECT_NE(editor->findChild<QAbstractButton*>(QString("Button%1").arg(9 + i)), nullptr) << i;
  }
}

// An unknown name yields null and is recorded in MissingLayoutControls. The list is cleared after
// the check so the name does not show up in later checks.
TEST_F(Controls, AMissingNameIsReportedAsADefect) {
  EXPECT_EQ(gs::LayoutControl(editor, "btNoSuchButton"), nullptr);
  EXPECT_EQ(gs::MissingLayoutControls(), QStringList({"btNoSuchButton"}));
  gs::MissingLayoutControls().clear();
}

// keyOf maps row 0 to ALT+SHIFT+A, row 1 to ALT+SHIFT+B and so on. A row with a label must match
// exactly: the label, the key, then ')'. A row without one only has to end in " (key)", so the
// control keeps its own caption in front.
TEST_F(Controls, EveryCaptionRowShowsItsKeyOnEachOfItsControls) {
  auto keyOf = [](int row) { return QString("ALT+SHIFT+%1").arg(QChar('A' + row)); };
  auto expectKeys = [&](TfrEditor* window, const auto& rows) {
    int row = 0;
    for (const CaptionRow& r : rows) {
      const QString key = keyOf(row++);
      for (const QString& name : r.controls) {
        SCOPED_TRACE(name.toStdString());
        QObject* control = gs::LayoutControl(window, name.toUtf8().constData());
        ASSERT_NE(control, nullptr);
        const QString caption = captionOf(control);
        if (*r.label)
          EXPECT_EQ(caption, r.label + key + ")");
        else
          EXPECT_TRUE(caption.endsWith(" (" + key + ")")) << caption.toStdString();
      }
    }
  };

  // The text rows go into the main form's key table as "KEY = command" lines joined with CRLF, and
  // the already open window's captions are expected to show them.
  QStringList table;
  int row = 0;
  for (const CaptionRow& r : kTextRows) table << keyOf(row++) + " = " + r.command;
  Form1->smShortCuts->SetWideText(table.join("\r\n"));
  expectKeys(editor, kTextRows);

  // The dictionary rows go into the dictionary window's own table after InitDictForm. The row
  // counter restarts, so this table also begins at A.
  TfrEditor* dictionary = openEmpty();
  dictionary->DocType = 0;
  dictionary->InitDictForm();
  table.clear();
  row = 0;
  for (const CaptionRow& r : kDictRows) table << keyOf(row++) + " = " + r.command;
  dictionary->smDictShortCuts->SetWideText(table.join("\r\n"));
  expectKeys(dictionary, kDictRows);
}

// The fixture's window shows the text controls and the synchronisation group. Each dictionary
// DocType below shows the dictionary controls instead.
TEST_F(Controls, TextLayoutShowsTheTextControlsAndTheDictionaryLayoutItsOwn) {
  EXPECT_TRUE(editor->btValidate->isVisibleTo(editor));
  EXPECT_TRUE(editor->btTransform->isVisibleTo(editor));
  EXPECT_EQ(editor->PageControl6->currentWidget(), editor->tsTextControls);
  EXPECT_FALSE(tabShown(editor->tsDictControls));
  EXPECT_FALSE(editor->Splitter7->isVisibleTo(editor));
  EXPECT_TRUE(editor->Splitter2->isVisibleTo(editor));
  EXPECT_TRUE(editor->grBoSynchro->isVisibleTo(editor));

  struct Case {
    int docType;
    bool remoteFields;
  };
  // Only DocType 2 shows the remote fields: edPW and the label the form layout pairs with it. It
  // also opens on the dict tab at its config page, where the other types open on the browser.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.docType);
    TfrEditor* dictionary = openEmpty();
    dictionary->DocType = c.docType;
    dictionary->InitDictForm();
    EXPECT_TRUE(tabShown(dictionary->tsDictControls));
    EXPECT_FALSE(tabShown(dictionary->tsTextControls));
    EXPECT_TRUE(dictionary->GetEditor(0)->isVisibleTo(dictionary)) << "the entry editor, without its tab";
    EXPECT_FALSE(dictionary->PageControl3->isTabVisible(0));
    EXPECT_TRUE(dictionary->btPrevDictRecord->isVisibleTo(dictionary));
    EXPECT_TRUE(dictionary->btBrowseDictEntry->isVisibleTo(dictionary));
    EXPECT_TRUE(dictionary->Splitter7->isVisibleTo(dictionary));
    EXPECT_FALSE(dictionary->Splitter2->isVisibleTo(dictionary));
    EXPECT_FALSE(dictionary->grBoSynchro->isVisibleTo(dictionary));
    EXPECT_FALSE(dictionary->grBoConfigVaria->isVisibleTo(dictionary));
    EXPECT_TRUE(tabShown(dictionary->tsXMLConfig));
    EXPECT_EQ(dictionary->edPW->isVisibleTo(dictionary), c.remoteFields);
    // The field's label is found through the config tab's QFormLayout, so that tab must be laid
    // out with one.
    const auto* config = qobject_cast<QFormLayout*>(dictionary->tsDictConfig->layout());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->labelForField(dictionary->edPW)->isVisibleTo(dictionary), c.remoteFields) << "the field's label";
    EXPECT_EQ(dictionary->cbBrowserEditing->isVisibleTo(dictionary), false);
    EXPECT_EQ(dictionary->PageControl2->currentWidget(), c.docType == 2 ? dictionary->tsDict : dictionary->tsBrowser);
    if (c.docType == 2) EXPECT_EQ(dictionary->pcDict->currentWidget(), dictionary->tsDictConfig);

    // The entry editor opens the dictionary popup.
    TSynEdit* entry = dictionary->GetEditor(0);
    // Emitting the signal stands in for a right click. The popup is hidden afterwards so the next
    // DocType starts with both menus closed.
    emit entry->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(dictionary->pmSMDictEditor->isVisible());
    EXPECT_FALSE(dictionary->pmSMTextEditor->isVisible());
    dictionary->pmSMDictEditor->hide();
  }
}

TEST_F(Controls, ValidateRunsFromTheButtonAndBothMenus) {
  const QString schema = writeProgramFile(
      "xsd/a.xsd",
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.tei-c.org/ns/1.0\">"
      "<xs:element name=\"a\" type=\"xs:int\"/></xs:schema>");
  Form1->edSchemaPath->setText(schema);
  const std::function<void()> triggers[] = {[this] { editor->btValidate->click(); },
                                            [this] { editor->miValidateText->trigger(); },
                                            [this] { editor->miValidate->trigger(); }};
  for (const auto& trigger : triggers) {
    // SetFullText replaces the whole text before each run, so the caret check sees only this run's
    // error.
    editor->SetFullText("<a>7</a>\r\n", std::string(), false);
    trigger();
    EXPECT_EQ(dialogs.lastMessage().toStdString(), "Valid");
    // An error on the second line takes the caret there.
    editor->SetFullText("\r\n<a>x</a>\r\n", std::string(), false);
    trigger();
    EXPECT_NE(dialogs.lastMessage().toStdString(), "Valid");
    EXPECT_EQ(editor->GetEditor(0)->CaretY(), 2);
  }
}

TEST_F(Controls, ReloadFromTheMenuAndByKeyReadsTheFileAgain) {
  const QString file = writeDoc("r.xml", "<a>one</a>");
  TfrEditor* window = openFile(file);
  ASSERT_NE(window, nullptr);
  // pagesText is expected to end the file's text with CRLF.
  ASSERT_EQ(pagesText(window), "<a>one</a>\r\n");

  writeDoc("r.xml", "<a>two</a>");
  window->miReloadDocument->trigger();
  EXPECT_EQ(pagesText(window), "<a>two</a>\r\n");

  writeDoc("r.xml", "<a>three</a>");
  // The key path binds CTRL+R in the main key table and sends it to editor 0, as a user would.
  Form1->smShortCuts->SetWideText("CTRL+R = reloadDocument");
  QTest::keyClick(window->GetEditor(0), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(pagesText(window), "<a>three</a>\r\n");

  // The menu leaves the window alone when its file is gone, and says so.
  QFile::remove(file);
  window->miReloadDocument->trigger();
  EXPECT_EQ(pagesText(window), "<a>three</a>\r\n");
  // The messages list holding just this one entry also shows that the two successful reloads
  // raised no dialog.
  EXPECT_EQ(dialogs.messages, QStringList{"Could not find file: " + file});
}

TEST_F(Controls, SmallCommandsOfTheMenusAndTheDictionaryTab) {
  // The key language advances from the menu as from its key.
  Form1->SlLangs->Clear();
  for (const char* lang : {"-", "ar"}) Form1->SlLangs->Add(lang);
  // Panel 2 of the status bar holds the current key language, so the menu item must move it from
  // the first list entry to the second.
  editor->sbMainEditor->Panel(2)->setText("-");
  editor->miSwitchKeyTable->trigger();
  EXPECT_EQ(editor->sbMainEditor->Panel(2)->text(), "ar");

  // The file field's popup copies its text.
  editor->edXMLFN->setText("/data/کتاب.xml");
  // The popup is requested from the field and closed at once; MenuItem27 then copies the field's
  // whole path.
  emit editor->edXMLFN->customContextMenuRequested(QPoint(2, 2));
  editor->pmFiles->hide();
  editor->MenuItem27->trigger();
  EXPECT_EQ(gs::clipboardText(), QString("/data/کتاب.xml"));

  // "Duplicate editor", shown in the window that holds the dictionary
  // document, opens a second display of it.
  editor->DocType = 0;
  editor->InitDictForm();
  EXPECT_FALSE(editor->btCreateSecDictEditor->isVisibleTo(editor)) << "no dictionary document yet";
  editor->dcDict = gs::XmlDocument::create();
  // The button's visibility is settled by InitDictForm, so it runs again once a dictionary
  // document is set.
  editor->InitDictForm();
  ASSERT_TRUE(editor->btCreateSecDictEditor->isVisibleTo(editor));
  editor->btCreateSecDictEditor->click();
  // The click is expected to open window 2 as a DocType 1 view, tied back to this window through
  // frMainDictEditor.
  TfrEditor* second = Form1->EditorForm(2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->frMainDictEditor, editor);
  EXPECT_EQ(second->DocType, 1);
}

TEST_F(Controls, EveryTabOfANarrowWindowIsReachableInBothLayouts) {
  // Resizes to 760 by 560 and lets pending events run so the layout settles before every shown tab
  // is checked, once in the text layout and once in the dictionary layout.
  editor->resize(760, 560);
  QApplication::processEvents();
  gs::test::ExpectEveryShownTabReachable(editor);

  TfrEditor* dictionary = openEmpty();
  dictionary->resize(760, 560);
  dictionary->DocType = 0;
  dictionary->InitDictForm();
  QApplication::processEvents();
  gs::test::ExpectEveryShownTabReachable(dictionary);
}

// EditorWindowBounds takes the requested bounds, whether they were stored, the window's slot and
// the screen. Unstored bounds move one cascade step per slot from the requested corner: slot 3
// gives 10 + 2*30 = 70. On a screen too small for them they also shrink. Stored bounds ignore the
// slot and stay put while they fit on the screen.
TEST(EditorPlacement, CascadedBySlotOrStoredAndAlwaysOnTheScreen) {
  const QRect screen(0, 0, 1600, 1000);
  struct Case {
    QRect requested;
    bool stored;
    int slot;
    QRect screen;
    QRect expected;
  };
  const Case cases[] = {
      {{10, 10, 1400, 700}, false, 1, screen, {10, 10, 1400, 700}},
      {{10, 10, 1400, 700}, false, 3, screen, {70, 70, 1400, 700}},
      // Seven places fit beside each other; the twelfth window takes the fifth.
      {{10, 10, 1400, 700}, false, 12, screen, {130, 130, 1400, 700}},
      // A screen smaller than the default size: the window leaves room for
      // three steps of the cascade.
      {{10, 10, 1400, 700}, false, 2, {0, 0, 1024, 600}, {40, 40, 924, 470}},
      {{10, 10, 1400, 700}, false, 4, {0, 0, 1024, 600}, {10, 10, 924, 470}},
      {{200, 100, 900, 600}, true, 4, screen, {200, 100, 900, 600}},
      {{3000, 2000, 800, 600}, true, 1, screen, {790, 360, 800, 600}},
      {{1700, 50, 800, 600}, true, 1, {1600, 0, 1280, 1024}, {1700, 50, 800, 600}},
      {{-300, 10, 5000, 5000}, true, 1, {1600, 0, 1280, 1024}, {1600, 0, 1270, 984}},
  };
  // Stored bounds that lie off the screen come back inside it, and in these cases the result
  // leaves 10 pixels free on the right and 40 at the bottom. So 3000,2000 with 800x600 on a
  // 1600x1000 screen lands at 790,360. An oversize window on the screen starting at x 1600 becomes
  // 1270x984 at that screen's corner.
  for (const Case& c : cases) {
    EXPECT_EQ(gs::EditorWindowBounds(c.requested, c.stored, c.slot, c.screen), c.expected)
        << c.requested.x() << "," << c.requested.y() << " slot " << c.slot;
  }
}

TEST_F(Controls, WindowsOpenCascadedInsideTheScreen) {
  // Real windows on the primary screen: a second window opens one KCascadeStep right and down from
  // the first, and both fit inside the available area.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  TfrEditor* second = openEmpty();
  EXPECT_EQ(second->pos() - editor->pos(), QPoint(gs::KCascadeStep, gs::KCascadeStep));
  for (TfrEditor* window : {editor, second}) {
    EXPECT_TRUE(screen.contains(QRect(window->pos(), window->size()))) << window->objectName().toStdString();
  }
  // Bounds stored for a larger screen come back inside this one.
  delete second;
  // Once the second window is deleted, the next one opened is expected to be named editor2 and so
  // to read the editor2.* bounds. Those are set far larger than the screen, yet the window must
  // still open inside it.
  SetConfVal("editor2.left", "4000", false);
  SetConfVal("editor2.top", "3000", false);
  SetConfVal("editor2.width", "6000", false);
  SetConfVal("editor2.height", "5000", false);
  TfrEditor* restored = openEmpty();
  ASSERT_EQ(restored->objectName(), "editor2");
  EXPECT_TRUE(screen.contains(QRect(restored->pos(), restored->size())));
}
