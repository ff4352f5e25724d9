// New documents from the TEI template and new project folders in the
// traditional and the numbered layout, with the program's own template
// files.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "editor_fixture.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "project_layout.h"

namespace {

// Template files copied into the program folder for every NewDocument test. The environment
// builders copy the last five into a new project.
const char* const kTemplateFiles[] = {"tei_001.xml", "basic__001.css", "jsfuncs.js", "createdoc.xsl",
                                      "extract_heads.xsl", "tei_2_html__simple_text.xsl"};

// Reads a template as kept in the source tree. Copies and the untouched program template are
// compared against it.
QByteArray shipped(const QString& name) {
  return gs::test::ReadFile(QString(GS_SOURCE_DIR) + "/resources/templates/" + name);
}

// Gives only subfolder names, sorted, so the expected lists do not depend on the file system's
// order.
QStringList foldersIn(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  names.sort();
  return names;
}

// Sends Ctrl+Z to an editor page. The tests use it to show that a freshly built document has no
// earlier text to undo to.
void undoKey(TSynEdit* page) { QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier); }

}  // namespace

class NewDocument : public EditorTest {
 protected:
  // Puts each template file into the program's templates folder, so every builder works on real
  // copies of the shipped files.
  void prepareProgramFolder() override {
    for (const char* name : kTemplateFiles) writeProgramFile(QString("templates/") + name, shipped(name));
  }
  void SetUp() override {
    EditorTest::SetUp();
    editor = openEmpty();
    // The control window's TEI template field is expected to name exactly this path.
    templatePath = programPath("templates/tei_001.xml");
  }
  // The template as a new document shows it: read by the XML layer with
  // its whitespace, indented.
  std::string templateText() const {
    const gs::XmlDocument doc = X_CreateDoc();
    doc.setPreserveWhiteSpace(true);
    // A failed load is reported as a test failure here without stopping the calling test.
    EXPECT_TRUE(doc.load(templatePath.toStdString()));
    return IndentXML(doc.xml());
  }
  TfrEditor* editor = nullptr;
  QString templatePath;
};

TEST_F(NewDocument, FromTheTemplateIsALoadWithoutAName) {
  // This check ties the TEI template setting to the copied file, so the rest of the test compares
  // against the file the menu item loads.
  ASSERT_EQ(Form1->edTEITEmplate->text(), templatePath);
  editor->MenuItem1->trigger();
  // The editor shows CRLF line ends while the file has LF, so the file text is converted before
  // comparing. The new document gets a placeholder name and a caption from the template's file
  // name, and it counts as unchanged.
  EXPECT_EQ(pagesText(editor), gs::test::ReadFile(templatePath).replace("\n", "\r\n").toStdString());
  EXPECT_EQ(editor->edXMLFN->text(), "{chooseADirectory}/newTEIDocument.xml");
  EXPECT_EQ(editor->Caption(), "EDITOR: tei_001.xml");
  EXPECT_FALSE(editor->bXMLEditorChanged);
  undoKey(editor->GetEditor(0));
  EXPECT_EQ(pagesText(editor), gs::test::ReadFile(templatePath).replace("\n", "\r\n").toStdString());

  // Saving asks for a name; the new file is UTF-8 with LF.
  const QString target = programPath("mine/\u0645\u062A\u0646.xml");
  // The scripted answer gives the save dialog a path in a folder that does not exist yet. The
  // saved bytes must equal the template's, and the template itself must stay as shipped.
  dialogs.answerText(target);
  editor->btSave->click();
  EXPECT_EQ(gs::test::ReadFile(target), gs::test::ReadFile(templatePath));
  EXPECT_EQ(editor->edXMLFN->text(), target);
  EXPECT_EQ(gs::test::ReadFile(templatePath), shipped("tei_001.xml")) << "the template itself stays";
}

TEST_F(NewDocument, ReplacesAChangedDocumentOnlyWhenTheUserAgrees) {
  const QString path = writeDoc("a.xml", "<a/>\n");
  editor->LoadFile(path.toStdString(), "", false);
  // Inserting at the caret, the start of the text, marks the document changed. That makes the menu
  // item ask before replacing it.
  editor->GetEditor(0)->SetSelText("<b/>");
  // No keeps both the edited text and the file name. The later Yes replaces them with the
  // template.
  dialogs.answerNo();
  editor->MenuItem1->trigger();
  EXPECT_EQ(pagesText(editor), "<b/><a/>\r\n");
  EXPECT_EQ(editor->edXMLFN->text(), path);
  dialogs.answerYes();
  editor->MenuItem1->trigger();
  EXPECT_TRUE(StrHasStr(pagesText(editor), "<TEI xmlns"));
}

TEST_F(NewDocument, MissingTemplateIsReported) {
  // A template path that does not exist has three effects. The menu reports it,
  // InsertTemplateInEditor returns false with its own message, and the control window switches to
  // its Config page.
  Form1->edTEITEmplate->setText(programPath("templates/none.xml"));
  editor->MenuItem1->trigger();
  EXPECT_EQ(dialogs.messages, QStringList{"Could not find the template " + programPath("templates/none.xml")});
  EXPECT_FALSE(editor->InsertTemplateInEditor());
  EXPECT_EQ(dialogs.lastMessage(), "No template found");
  EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsConfig);
  // The builders stop before their folder dialog (an unscripted dialog
  // would fail the test).
  for (QAction* builder : {editor->MenuItem36, editor->MenuItem3}) {
    // Each builder reports the missing template by path before it would open its folder dialog.
    builder->trigger();
    EXPECT_EQ(dialogs.lastMessage(), programPath("templates/none.xml") + " (TEI template) not found");
  }
}

TEST_F(NewDocument, ControlWindowOpensAWindowWithANewDocument) {
  // The free slot is read before opening, so the new window can be looked up by the slot it takes.
  const int slot = Form1->FindFreeEditor();
  Form1->OpenEmptyEditor("newDocFromTemplate", nullptr);
  TfrEditor* opened = Form1->EditorForm(slot);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->edXMLFN->text(), "{chooseADirectory}/newTEIDocument.xml");
  EXPECT_TRUE(StrHasStr(pagesText(opened), "<TEI xmlns"));
}

TEST_F(NewDocument, TraditionalEnvironmentInAnEmptyFolder) {
  const QString project = programPath("\u067E\u0631\u0648\u0698\u0647");  // Persian folder name
  QDir().mkpath(project);
  // An empty folder list leaves only the builder's own folders.
  Form1->smAutoCreateDirs->SetText("");
  const QString before = writeDoc("old.xml", "<old/>\n");
  editor->LoadFile(before.toStdString(), "", false);
  dialogs.answerText(project);
  editor->MenuItem36->trigger();
  // The folder dialog starts in the folder of the document loaded before, here the docs folder.
  EXPECT_EQ(dialogs.lastFileDialog.folder, programPath("docs"));

  // Six folders are made; the five copies below go into three of them.
  EXPECT_EQ(foldersIn(project), QStringList({"css", "html", "images", "js", "texts", "xsl"}));
  const std::pair<const char*, const char*> copies[] = {{"css", "basic__001.css"},
                                                        {"js", "jsfuncs.js"},
                                                        {"xsl", "createdoc.xsl"},
                                                        {"xsl", "extract_heads.xsl"},
                                                        {"xsl", "tei_2_html__simple_text.xsl"}};
  for (const auto& [folder, name] : copies)
    EXPECT_EQ(gs::test::ReadFile(project + "/" + folder + "/" + name), shipped(name)) << name;
  EXPECT_EQ(editor->edCSSFN->text(), project + "/css/basic__001.css");
  EXPECT_EQ(editor->edJSFN->text(), project + "/js/jsfuncs.js");
  EXPECT_EQ(editor->edXSLFN->text(), project + "/xsl/tei_2_html__simple_text.xsl");
  // The copied stylesheet's own CSS and script links name the copies.
  EXPECT_TRUE(dialogs.messages.filter("Could not find").isEmpty()) << dialogs.messages.join("\n").toStdString();
  EXPECT_EQ(editor->edXMLFN->text(), project + "/texts/template.xml");
  EXPECT_EQ(dialogs.lastMessage(), "Change file name and save (CTRL+S)");
  EXPECT_TRUE(editor->bLoadXSLT);
  // The document shows the template as read by the XML layer and indented, not the raw file.
  EXPECT_EQ(pagesText(editor), templateText());
  // A new document: nothing to undo, and Ctrl+S in the name field writes it.
  undoKey(editor->GetEditor(0));
  EXPECT_EQ(pagesText(editor), templateText());
  QTest::keyClick(editor->edXMLFN, Qt::Key_S, Qt::ControlModifier);
  // Ctrl+S in the name field writes the new file with LF line ends. The document loaded earlier
  // stays untouched.
  EXPECT_EQ(gs::test::ReadFile(project + "/texts/template.xml"), QByteArray::fromStdString(R_("\r\n", "\n", templateText())));
  EXPECT_EQ(gs::test::ReadFile(before), "<old/>\n");

  // A second run asks before each copy; No keeps the file and the field
  // still names it.
  QFile kept(project + "/css/basic__001.css");
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("/* mine */");
  kept.close();
  editor->edXMLFN->setText(project + "/texts/template.xml");
  dialogs.answerText(project);
  // One No is queued for each of the five copy questions, so every existing file is kept.
  for (int i = 0; i < 5; ++i) dialogs.answerNo();
  editor->MenuItem36->trigger();
  QStringList asked = dialogs.questions.filter("exists. Do you want to overwrite?");
  EXPECT_EQ(asked.size(), 5);
  EXPECT_EQ(asked[0], project + "/css/basic__001.css exists. Do you want to overwrite?");
  // On this run the dialog starts in project/texts, the folder named in the file field.
  EXPECT_EQ(dialogs.lastFileDialog.folder, project + "/texts");
  EXPECT_EQ(gs::test::ReadFile(project + "/css/basic__001.css"), "/* mine */");
  EXPECT_EQ(editor->edCSSFN->text(), project + "/css/basic__001.css");
}

TEST_F(NewDocument, TraditionalEnvironmentMakesTheListedFolders) {
  // The list holds a blank line and a nested path. The nested path makes both sources and
  // sources/scans, while the blank line adds no folder.
  Form1->smAutoCreateDirs->SetText("texts\r\n\r\nsources/scans\r\n");
  const QString project = programPath("proj");
  dialogs.answerText(project);
  editor->MenuItem36->trigger();
  EXPECT_EQ(foldersIn(project), QStringList({"css", "html", "images", "js", "sources", "texts", "xsl"}));
  EXPECT_TRUE(QFileInfo(project + "/sources/scans").isDir());
  EXPECT_EQ(editor->edXMLFN->text(), project + "/texts/template.xml");
}

TEST_F(NewDocument, NumberedEnvironmentPointsItsFilesToItsFolders) {
  // Whatever the folder list holds, the documents folder is made.
  Form1->smAutoCreateDirs->SetText("009_src_origs");
  const QString project = programPath("q");
  dialogs.answerText(project);
  editor->MenuItem3->trigger();
  // The listed 009_src_origs is not among the folders: the numbered builder makes only these six.
  EXPECT_EQ(foldersIn(project), QStringList({"082_scripts_xsl", "083_scripts_js", "102_derived_tei", "106_html",
                                             "601_imgs_raster", "650_css"}));
  EXPECT_EQ(editor->edXMLFN->text(), project + "/102_derived_tei/template.xml");
  EXPECT_EQ(editor->edXSLFN->text(), project + "/082_scripts_xsl/tei_2_html__simple_text.xsl");
  // Page 0's stylesheet link points into the numbered xsl folder, relative to the document. No
  // "../xsl/" remains on any page.
  EXPECT_TRUE(StrHasStr(editor->GetEditor(0)->Text(), "href=\"../082_scripts_xsl/tei_2_html__simple_text.xsl\""));
  EXPECT_FALSE(StrHasStr(pagesText(editor), "../xsl/"));

  // The HTML stylesheet links into 650_css and still parses.
  const QByteArray html = gs::test::ReadFile(editor->edXSLFN->text());
  EXPECT_TRUE(html.contains("\"../650_css/basic__001.css\""));
  EXPECT_FALSE(html.contains("/css/"));
  std::string message;
  int32_t line = 0, pos = 0;
  EXPECT_TRUE(X_IsWellFormed(html.toStdString(), message, line, pos)) << message;
  // The copied stylesheet equals the shipped one with every "/css/" turned into "/650_css/", so
  // only its folder names change.
  EXPECT_EQ(html, shipped("tei_2_html__simple_text.xsl").replace("/css/", "/650_css/"));
  // After undo the numbered link is still there: the renamed template is the document's starting
  // text, not an edit that can be undone.
  undoKey(editor->GetEditor(0));
  EXPECT_TRUE(StrHasStr(editor->GetEditor(0)->Text(), "../082_scripts_xsl/"));
}

TEST_F(NewDocument, NumberedEnvironmentRenamesTheTemplatesFolderNames) {
  // A small template that holds the folder names in several forms, so the rename rules can be
  // checked on a whole document.
  writeProgramFile("templates/tei_001.xml",
                   "<?xml-stylesheet type=\"text/xsl\" href=\"../xsl/a.xsl\"?>\n"
                   "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
                   "<ptr target=\"../texts/b.xml\"/><ptr target=\"..\\html\\b.html\"/>\n"
                   "<ptr target=\"x/../xsl/c.xsl\"/><ptr target=\"/Texts/\"/>\n"
                   "</TEI>\n");
  dialogs.answerText(programPath("q"));
  editor->MenuItem3->trigger();
  // "../xsl/", "../texts/" and "..\html\" are renamed, while "x/../xsl/" and "/Texts/" stay. The
  // inner lines gain a three-space indent, and all lines end in CRLF.
  EXPECT_EQ(pagesText(editor),
            "<?xml-stylesheet type=\"text/xsl\" href=\"../082_scripts_xsl/a.xsl\"?>\r\n"
            "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n"
            "   <ptr target=\"../102_derived_tei/b.xml\"/><ptr target=\"..\\106_html\\b.html\"/>\r\n"
            "   <ptr target=\"x/../xsl/c.xsl\"/><ptr target=\"/Texts/\"/>\r\n"
            "</TEI>\r\n");
}

TEST_F(NewDocument, BuilderGoesOnPastFoldersItCannotMake) {
  // A file stands where the project's folders would go.
  const QString blocker = writeDoc("blocker", "x");
  editor->LoadFile(writeDoc("old.xml", "<old/>\n").toStdString(), "", false);
  dialogs.answerText(blocker);
  editor->MenuItem36->trigger();
  ASSERT_GE(dialogs.messages.size(), 2);
  // The first message lists the folders that failed, starting with the project path itself and its
  // html folder. The template still loads, but the CSS field stays empty because nothing was
  // copied.
  EXPECT_TRUE(dialogs.messages[0].startsWith("Could not create the folders:\r\n" + blocker + "\r\n" + blocker +
                                             "/html"))
      << dialogs.messages[0].toStdString();
  EXPECT_EQ(dialogs.lastMessage(), "Change file name and save (CTRL+S)");
  EXPECT_EQ(pagesText(editor), templateText());
  EXPECT_EQ(editor->edCSSFN->text(), "");
}

TEST_F(NewDocument, CancelledFolderDialogChangesNothing) {
  const QString path = writeDoc("old.xml", "<old/>\n");
  editor->LoadFile(path.toStdString(), "", false);
  const QStringList before = QDir(programPath("")).entryList();
  // Cancel in the folder dialog must leave everything as it was: the program folder's entries, the
  // text, the file name and bLoadXSLT.
  dialogs.answerCancel();
  editor->MenuItem3->trigger();
  EXPECT_EQ(QDir(programPath("")).entryList(), before);
  EXPECT_EQ(pagesText(editor), "<old/>\r\n");
  EXPECT_EQ(editor->edXMLFN->text(), path);
  EXPECT_FALSE(editor->bLoadXSLT);
}

// The folder names of the numbered layout, without a window.
TEST(ProjectLayout, NumberedLayoutRenamesOnlyItsOwnFolderForms) {
  // Only the double-quoted "../xsl/" form and slash- or backslash-bounded texts and html are
  // renamed. Single-quoted and path-embedded xsl, a capitalised or longer name, and a name without
  // a leading separator all stay.
  const std::pair<std::string, std::string> cases[] = {
      {"href=\"../xsl/a.xsl\"", "href=\"../082_scripts_xsl/a.xsl\""},
      {"href='../xsl/a.xsl' x/../xsl/", "href='../xsl/a.xsl' x/../xsl/"},
      {"a\\texts\\b /texts/ \\html\\ /html/", "a\\102_derived_tei\\b /102_derived_tei/ \\106_html\\ /106_html/"},
      {"/Texts/ /htmlx/ texts/", "/Texts/ /htmlx/ texts/"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(gs::RenameFoldersForNumberedLayout(in), out) << in;
  // "../css/" becomes "../650_css/", and a name that is already numbered stays as it is.
  EXPECT_EQ(gs::RenameCssFolderForNumberedLayout("../css/a.css ../650_css/b.css"), "../650_css/a.css ../650_css/b.css");
}
