// The control window's persisted settings: every control exists with its
// kind, first-start defaults, restore from and write back to the store, and
// the keys that put defaults in.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "control_fixture.h"
#include "lz_lbs_shell.h"

namespace {

// Kind decides how a control's value is read and written: Edit as line text, Combo and Filter as
// current text, Check as "true" or "false", Tree as its folder path; Combo and Filter also take a
// "-text" suffix on their store key.
enum class Kind { Edit, Combo, Check, Filter, Tree };

// One row of kPersisted: which control to find under Form1, how its value is spelled, what a first
// start shows, and whether a changed value reaches the store when the window is destroyed.
struct PersistedControl {
  const char* name;
  Kind kind;
  // Value on a first start; "{prog}" stands for the program folder.
  // A folder tree's value is its folder, a filter box's its shown text.
  const char* firstStart;
  // False marks a session-only field: after teardown the store still holds the value it had before
  // the window opened, however the control was changed in between.
  bool writtenBack;
};

// Every control the settings store keeps for the control window, in restore order.
const PersistedControl kPersisted[] = {
    {"FilterComboBox1", Kind::Filter, "*.xml", true},
    {"ShellTreeView1", Kind::Tree, "/", true},
    {"edSchemaPath", Kind::Edit, "", true},
    {"edGlobalXSLT", Kind::Edit, "", true},
    {"edSplitPos", Kind::Edit, "4000", true},
    {"edKeysFile", Kind::Edit, "{prog}conf/edKeysFN", true},
    {"Edit1", Kind::Edit, "", true},
    {"edFacsExtension", Kind::Edit, "", true},
    {"edAttributesPath", Kind::Edit, "//@target | //@xml:id | //@id | //@ref | //@corresp", false},
    {"edIDPrefix", Kind::Edit, "dv_", false},
    {"edAnnotXPath", Kind::Edit, "", true},
    {"edIndentBlanksNumber", Kind::Edit, "3", true},
    {"edAnnotDisplayXPath", Kind::Edit, ".//tei:string", true},
    {"edFragmentElements", Kind::Edit, "div", true},
    {"edMaxBeforeAfter", Kind::Edit, "2", true},
    {"edTEITEmplate", Kind::Edit, "{prog}templates/tei_001.xml", true},
    {"edExtract", Kind::Edit, "", true},
    {"edContentNodesTempl", Kind::Edit, "", true},
    {"edBackupPath", Kind::Edit, "", true},
    {"edFontsize", Kind::Edit, "", true},
    {"edSelXPath", Kind::Edit, "", true},
    {"cbPreviewStyle", Kind::Combo, "", true},
    {"cbAnnotationEditor", Kind::Check, "false", true},
    {"cbFonts", Kind::Combo, "Courier New", true},
    {"edActLineColor", Kind::Edit, "rgb(254,247,203)", true},
    {"edBackgroundcolour", Kind::Edit, "rgb(255,255,255)", true},
    {"edRenameTempl", Kind::Edit, "", true},
    {"edMergeTemplate", Kind::Edit, "", true},
    {"edNewAuthor", Kind::Edit, "", true},
    {"edNewDictname", Kind::Edit, "", true},
    {"edNewDictFilePath", Kind::Edit, "", true},
    {"edNewDictFileName", Kind::Edit, "", true},
    {"edNewDictPublisher", Kind::Edit, "", true},
    {"edNewDictPubPlace", Kind::Edit, "", true},
    {"edNewDictPubDate", Kind::Edit, "", true},
};

// Builds the store key from "Form1." and the object name, adding "-text" for both combo kinds;
// cbFonts gives "Form1.cbFonts-text" while edSplitPos gives "Form1.edSplitPos".
QString storeKey(const PersistedControl& c) {
  const bool combo = c.kind == Kind::Combo || c.kind == Kind::Filter;
  return "Form1." + QString(c.name) + (combo ? "-text" : "");
}

// Finds the widget by object name and yields null when no child has that name, which the first
// test asserts before any cast is used.
QWidget* control(const PersistedControl& c) { return Form1->findChild<QWidget*>(c.name); }

// The control's value as the store spells it.
QString valueOf(const PersistedControl& c) {
  // Each branch dereferences its cast, so a row's kind must match the widget's real class; the
  // first test checks this for every row.
  QWidget* w = control(c);
  switch (c.kind) {
    case Kind::Edit: return qobject_cast<QLineEdit*>(w)->text();
    case Kind::Combo: return qobject_cast<QComboBox*>(w)->currentText();
    case Kind::Check: return qobject_cast<QCheckBox*>(w)->isChecked() ? "true" : "false";
    case Kind::Filter: return qobject_cast<TFilterComboBox*>(w)->currentText();
    case Kind::Tree: return qobject_cast<TShellTreeView*>(w)->Path();
  }
  // Reached only for a Kind value outside the five listed, so every path still returns a string.
  return {};
}

void setValue(const PersistedControl& c, const QString& value) {
  QWidget* w = control(c);
  switch (c.kind) {
    case Kind::Edit: qobject_cast<QLineEdit*>(w)->setText(value); break;
    case Kind::Combo: qobject_cast<QComboBox*>(w)->setCurrentText(value); break;
    // Only the exact string "true" checks the box; any other value unchecks it, matching the
    // spelling valueOf produces.
    case Kind::Check: qobject_cast<QCheckBox*>(w)->setChecked(value == "true"); break;
    case Kind::Filter: qobject_cast<TFilterComboBox*>(w)->setCurrentText(value); break;
    case Kind::Tree: qobject_cast<TShellTreeView*>(w)->SetPath(value); break;
  }
}

// A value of the control's kind that differs between "stored" and "changed";
// folders are made under base.
QString sample(const PersistedControl& c, const char* prefix, const QString& base) {
  // Any prefix other than "stored", such as "changed", takes the second value of each pair below.
  const bool stored = QString(prefix) == "stored";
  switch (c.kind) {
    case Kind::Check: return stored ? "true" : "false";
    case Kind::Filter: return stored ? "*.txt" : "*.html";
    // The folder is created on disk, and the value ends in a slash: base "/p/folders" with prefix
    // "stored" gives "/p/folders/stored/".
    case Kind::Tree: {
      const QString folder = base + "/" + prefix;
      QDir().mkpath(folder);
      return folder + "/";
    }
    // Edits and the plain combo get the prefix, a dash and the name, e.g. "changed-edSplitPos", so
    // each control's stored and changed values differ.
    default: return QString(prefix) + "-" + c.name;
  }
}

}  // namespace

class Settings : public ControlWindowTest {};

// With no store written, the window starts on first-start values and reports only the missing
// global config.
TEST_F(Settings, EveryPersistedControlExistsWithItsKindAndFirstStartValue) {
  createControlWindow();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0], "Config not found: " + programPath("conf/globs/globs.cnf"));
  // The program folder replaces "{prog}", so "{prog}conf/edKeysFN" becomes that folder followed by
  // "conf/edKeysFN".
  const QString prog = programPath("");
  for (const PersistedControl& c : kPersisted) {
    SCOPED_TRACE(c.name);
    QWidget* w = control(c);
    ASSERT_NE(w, nullptr);
    switch (c.kind) {
      case Kind::Edit: EXPECT_NE(qobject_cast<QLineEdit*>(w), nullptr); break;
      case Kind::Combo: EXPECT_NE(qobject_cast<QComboBox*>(w), nullptr); break;
      case Kind::Check: EXPECT_NE(qobject_cast<QCheckBox*>(w), nullptr); break;
      case Kind::Filter: EXPECT_NE(qobject_cast<TFilterComboBox*>(w), nullptr); break;
      case Kind::Tree: EXPECT_NE(qobject_cast<TShellTreeView*>(w), nullptr); break;
    }
    EXPECT_EQ(valueOf(c), QString(c.firstStart).replace("{prog}", prog));
  }
  // The preview style box shows only stored items, so an empty store leaves it with none.
  EXPECT_EQ(Form1->cbPreviewStyle->count(), 0) << "no stored items: the designed ones are gone";
  EXPECT_GT(Form1->cbFonts->count(), 0) << "the font box lists the screen fonts";
  // The filter string is description and mask pairs joined by "|", and the file list takes the
  // current filter's mask as its own.
  EXPECT_EQ(Form1->FilterComboBox1->Filter(), "*.xml|*.xml|*.tei|*.tei|*.*|*.*|*.txt|*.txt|*.html|*.html|*.xsl|*.xsl");
  EXPECT_EQ(Form1->ShellListView1->Mask(), "*.xml");
}

// Every persisted control gets a stored value, plus item lists and lines for controls that are
// never restored; the test checks the restore at creation and the write-back at teardown.
TEST_F(Settings, StoredValuesAreRestoredAndWrittenBackExceptTheTwoSessionOnlyFields) {
  QStringList lines;
  const QString base = programPath("folders");
  // Each line is key, "=", value, e.g. "Form1.edSplitPos=stored-edSplitPos".
  for (const PersistedControl& c : kPersisted) lines << storeKey(c) + "=" + sample(c, "stored", base);
  // Each item is followed by "#,#", so this line holds two items, as the count check after restore
  // expects.
  lines << "Form1.cbPreviewStyle-items=a.xsl#,#b.xsl#,#";
  lines << "Form1.FilterComboBox1-items=XML|*.xml|*.txt|*.txt|*.html|*.html";
  // Controls that the store never restores, whatever it holds.
  lines << "Form1.cbSaveGlobalsWithTimeStamp=true" << "Form1.cbEnforceSchemaReload=true"
        << "Form1.rbVLC=true" << "Form1.rbChrome=false" << "Form1.edShortCutsFile=/elsewhere/keys";
  // The store must be written before the window is created, since restoring happens during
  // creation.
  writeStore(lines);

  createControlWindow();
  // With the store present, start-up raises no message, unlike the first-start case.
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
  EXPECT_EQ(Form1->ShellListView1->Mask(), "*.txt") << "the file list takes the restored filter";
  for (const PersistedControl& c : kPersisted) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(valueOf(c), sample(c, "stored", base));
    // Changing each control after checking it lets teardown show which values are written back and
    // which are kept.
    setValue(c, sample(c, "changed", base));
  }
  EXPECT_EQ(Form1->cbPreviewStyle->count(), 2);
  // These controls keep their own start values even though the store held different ones.
  EXPECT_FALSE(Form1->cbSaveGlobalsWithTimeStamp->isChecked());
  EXPECT_FALSE(Form1->cbEnforceSchemaReload->isChecked());
  EXPECT_TRUE(Form1->rbChrome->isChecked());
  EXPECT_EQ(Form1->edShortCutsFile->text(), programPath("conf/edShortCuts"));
  // A third item lets the item list's write-back be checked with the same "#,#" separator.
  Form1->cbPreviewStyle->addItem("c.xsl");

  // Destroying the window is what writes the store.
  destroyControlWindow();
  for (const PersistedControl& c : kPersisted) {
    SCOPED_TRACE(c.name);
    // Session-only fields still hold their "stored" sample; all others hold the "changed" one.
    EXPECT_EQ(storedValue(storeKey(c)), sample(c, c.writtenBack ? "changed" : "stored", base));
  }
  EXPECT_EQ(storedValue("Form1.cbPreviewStyle-items"), "a.xsl#,#b.xsl#,#c.xsl#,#");
  EXPECT_EQ(storedValue("Form1.cbFonts-items"), QString()) << "the font list is not stored";
  EXPECT_EQ(storedValue("Form1.FilterComboBox1-items"), "XML|*.xml|*.txt|*.txt|*.html|*.html");
  // A line whose key the window does not restore is left in the store unchanged.
  EXPECT_EQ(storedValue("Form1.rbVLC"), "true") << "an unknown line stays as it was";
}

// When neither local file exists, a stored schema address and template path stay as stored; once
// xsd/tei_all.xsd and templates/tei_001.xml exist in the program folder, their paths replace the
// stored ones.
TEST_F(Settings, StoredSchemaAndTemplateGiveWayToLocalFilesOnlyWhenMissing) {
  const QString web = "https://example.org/tei_all.xsd";
  writeStore({"Form1.edSchemaPath=" + web, "Form1.edTEITEmplate=/gone/tei.xml"});
  createControlWindow();
  EXPECT_EQ(Form1->edSchemaPath->text(), web) << "no local schema: the stored address stays";
  EXPECT_EQ(Form1->edTEITEmplate->text(), "/gone/tei.xml");
  destroyControlWindow();

  // writeProgramFile returns the file's full path, which is the value the field is expected to
  // hold.
  const QString schema = writeProgramFile("xsd/tei_all.xsd", "<xs:schema/>");
  const QString templ = writeProgramFile("templates/tei_001.xml", "<TEI/>");
  writeStore({"Form1.edSchemaPath=" + web, "Form1.edTEITEmplate=/gone/tei.xml"});
  createControlWindow();
  EXPECT_EQ(Form1->edSchemaPath->text(), schema);
  EXPECT_EQ(Form1->edTEITEmplate->text(), templ);
}

// F2 resets each listed edit to its own default whatever it held; F3 afterwards leaves the text
// alone. edAnnotXPath's F2 default differs from its empty first-start value.
TEST_F(Settings, F2PutsEachFieldsDefaultIn) {
  createControlWindow();
  const struct {
    QLineEdit* edit;
    QString expected;
  } cases[] = {
      {Form1->edTEITEmplate, programPath("templates/tei_001.xml")},
      {Form1->edAnnotXPath, "//tei:standOff/tei:fs"},
      {Form1->edAnnotDisplayXPath, ".//tei:string"},
      {Form1->edAttributesPath, "//@target | //@xml:id | //@id | //@ref | //@corresp"},
      {Form1->edIDPrefix, "dv_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit->objectName().toStdString());
    c.edit->setText("something else");
    QTest::keyClick(c.edit, Qt::Key_F2);
    EXPECT_EQ(c.edit->text(), c.expected);
    QTest::keyClick(c.edit, Qt::Key_F3);
    EXPECT_EQ(c.edit->text(), c.expected) << "other keys put nothing in";
  }
}

// F2 alternates between the field's own colour and white: from "rgb(1,2,3)" the first press gives
// the colour, the second white, the third the colour again.
TEST_F(Settings, F2TogglesTheTwoColours) {
  createControlWindow();
  const struct {
    QLineEdit* edit;
    QString colour;
  } cases[] = {{Form1->edActLineColor, "rgb(254,247,203)"}, {Form1->edBackgroundcolour, "rgb(254,239,194)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit->objectName().toStdString());
    c.edit->setText("rgb(1,2,3)");
    QTest::keyClick(c.edit, Qt::Key_F2);
    EXPECT_EQ(c.edit->text(), c.colour);
    QTest::keyClick(c.edit, Qt::Key_F2);
    EXPECT_EQ(c.edit->text(), "rgb(255,255,255)");
    QTest::keyClick(c.edit, Qt::Key_F2);
    EXPECT_EQ(c.edit->text(), c.colour);
  }
}

// F2 steps through the local tei_all, the local TEILex0 and the web address, then wraps around;
// any other path stays, and a step onto a missing local file empties the field.
TEST_F(Settings, F2CyclesTheSchemaPathThroughTheThreeChoices) {
  const QString teiAll = writeProgramFile("xsd/tei_all.xsd", "<xs:schema/>");
  const QString teiLex = writeProgramFile("xsd/TEILex0.xsd", "<xs:schema/>");
  const QString web = "https://www.tei-c.org/release/xml/tei/custom/schema/xsd/tei_all.xsd";
  createControlWindow();
  QLineEdit* edit = Form1->edSchemaPath;
  // Starting from an empty field, the first press gives the local tei_all.
  edit->clear();
  for (const QString& expected : {teiAll, teiLex, web, teiAll, teiLex}) {
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(edit->text(), expected);
  }
  edit->setText("/my/own.xsd");
  QTest::keyClick(edit, Qt::Key_F2);
  EXPECT_EQ(edit->text(), "/my/own.xsd") << "any other path is left alone";

  // With TEILex0 deleted, the next step from tei_all lands on a missing file.
  QFile::remove(teiLex);
  edit->setText(teiAll);
  QTest::keyClick(edit, Qt::Key_F2);
  EXPECT_EQ(edit->text(), "") << "a local choice that is missing gives an empty field";
}

// F5 refills the font list while keeping the typed current text, and reports "Reassigned".
TEST_F(Settings, F5RefillsTheFontList) {
  createControlWindow();
  Form1->cbFonts->clear();
  Form1->cbFonts->setCurrentText("My Font");
  QTest::keyClick(Form1->cbFonts, Qt::Key_F5);
  EXPECT_GT(Form1->cbFonts->count(), 0);
  EXPECT_EQ(Form1->cbFonts->currentText(), "My Font");
  EXPECT_EQ(dialogs.lastMessage(), "Reassigned");
}
