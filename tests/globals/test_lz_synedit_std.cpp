/*
 * Tests Syn_StandardFuncs, the shared key handler, and the pane load/save helpers on a pane inside
 * a program-folder fixture. The fixture's clock is pinned, so backup file names are fixed. press
 * sets the file field to a path under the program folder and calls the handler. It passes the
 * field, or null when no name is given, along with the save permission, the ignore list and the
 * backup folder. The handler writes the pane's modified state into changed. Messages and questions
 * are checked through the fixture's dialogs recorder, which the tests also use to preset answers.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_sls.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_text.h"
#include "lz_synedit_xml.h"
#include "lz_time.h"
#include "lz_xml.h"
#include "lz_xslt.h"

namespace {

// Matches the clock pinned in SetUp, written as year_month_day_hour_minute_second; backup names
// carry this stamp.
const QString kStamp = "2024_03_05_14_07_09";

}  // namespace

class StandardKeys : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    gs::PinClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  }
  // Presses a key on the pane through the shared handler, as a pane's
  // key-down handler does; true when handled.
  bool press(uint16_t key, TShiftState shift, const QString& file = QString(), bool allowSave = true,
             const std::string& ignore = "", const QString& backups = QString()) {
    // An empty name leaves the field empty, and the handler then receives no field at all.
    fileField.setText(file.isEmpty() ? QString() : programPath(file));
    return Syn_StandardFuncs(&pane, key, shift, file.isEmpty() ? nullptr : &fileField, &bar, nullptr, allowSave,
                             ignore, backups.toStdString(), changed);
  }
  TSynEdit pane;
  QLineEdit fileField;
  QProgressBar bar;
  // Written by the handler: tests preset it and check whether a save cleared it or a paste set it.
  bool changed = false;
};

TEST_F(StandardKeys, PasteEscapesAmpersandsOnlyIntoXmlKinds) {
  struct Case {
    QString file;
    uint16_t key;
    TShiftState shift;
    QString expected;
  } cases[] = {
      {"a.xml", 'V', ssCtrl, "Tom &amp; Jerry &amp; Co &amp;lt;"},
      {"a.XCSS", vk::Insert, ssShift, "Tom &amp; Jerry &amp; Co &amp;lt;"},
      {"a.txt", 'V', ssCtrl, "Tom & Jerry &amp; Co &lt;"},
      {"", 'V', ssCtrl, "Tom & Jerry &amp; Co &lt;"},
  };
  // For XML kinds every "&" becomes "&amp;", except that an existing "&amp;" stays as it is. Other
  // files, or no file, paste unchanged. The extension match ignores case, and Shift+Insert pastes
  // as Ctrl+V does.
  for (const Case& c : cases) {
    QApplication::clipboard()->setText("Tom & Jerry &amp; Co &lt;");
    pane.SetText("[]");
    // Position 2 is between the brackets.
    pane.SetSelStart(2);
    changed = false;
    EXPECT_TRUE(press(c.key, c.shift, c.file));
    EXPECT_EQ(pane.WideText(), "[" + c.expected + "]") << c.file.toStdString();
    EXPECT_TRUE(changed);
  }
  // Each "&", together with any run of "amp;" after it, becomes a single "&amp;": "&amp;amp;amp;"
  // collapses to one "&amp;".
  EXPECT_EQ(EscapeAmpersandsForXml("&&&amp;amp;amp;"), "&amp;&amp;&amp;");
  EXPECT_FALSE(press('V', ssCtrl | ssShift)) << "Ctrl+Shift+V is not paste";
}

TEST_F(StandardKeys, SaveByExtensionWithBackups) {
  const QString backups = programPath("bak");
  QDir().mkpath(backups);
  struct Case {
    QString file;
    bool handled;
    QByteArray written;
  } cases[] = {
      {"out/page.html", false, "<p>one\n<br>\n"},
      {"out/notes.TXT", false, "<p>one\n<br>\n"},
      {"out/doc.xml", true, ""},
  };
  pane.SetText("<p>one\n<br>");
  for (const Case& c : cases) {
    // The file first holds "old", so the backup's content can be checked.
    writeProgramFile(c.file, "old");
    // changed starts true, so a cleared flag proves that a save happened.
    changed = true;
    // The html and txt saves write the file yet return false. The xml case returns true but is
    // refused, because "<br>" is never closed.
    EXPECT_EQ(press('S', ssCtrl, c.file, true, "", backups), c.handled) << c.file.toStdString();
    if (!c.written.isEmpty()) {
      // The text is written with LF breaks and a final LF.
      EXPECT_EQ(gs::test::ReadFile(programPath(c.file)), c.written);
      EXPECT_FALSE(changed);
      EXPECT_EQ(dialogs.lastMessage(), "Saved to " + programPath(c.file));
      // Example: out/page.html backs up as page_2024_03_05_14_07_09.html in the backup folder.
      const QString name = QFileInfo(c.file).completeBaseName() + "_" + kStamp + "." + QFileInfo(c.file).suffix();
      EXPECT_EQ(gs::test::ReadFile(backups + "/" + name), "old") << "the backup is made first";
    }
  }
  // The ill-formed XML pane: refused, reported, nothing written.
  EXPECT_EQ(gs::test::ReadFile(programPath("out/doc.xml")), "old");
  EXPECT_TRUE(changed);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Not wellformed. \r\n"));
  EXPECT_TRUE(dialogs.lastMessage().endsWith(": 3 1")) << dialogs.lastMessage().toStdString();
  EXPECT_FALSE(QFileInfo::exists(backups + "/doc_" + kStamp + ".xml"));

  pane.SetText("<entry>\n<form>\xD9\x81</form>\n</entry>");
  // The folders new/dir do not exist yet; the save creates them.
  EXPECT_TRUE(press('S', ssCtrl, "new/dir/doc.xml"));
  EXPECT_FALSE(changed);
  EXPECT_EQ(gs::test::ReadFile(programPath("new/dir/doc.xml")), "<entry>\n<form>\xD9\x81</form>\n</entry>\n")
      << "the text as it stands";

  changed = true;
  // No handled extension matches .rtf, so nothing is written and the flag stays set.
  EXPECT_FALSE(press('S', ssCtrl, "doc.rtf"));
  EXPECT_EQ(dialogs.lastMessage(), "No matching extension");
  const int messages = static_cast<int>(dialogs.messages.size());
  // Neither a forbidden save nor a missing field shows any message.
  EXPECT_FALSE(press('S', ssCtrl, "doc.xml", false)) << "saving not allowed";
  EXPECT_FALSE(press('S', ssCtrl)) << "no file field";
  EXPECT_EQ(dialogs.messages.size(), messages);
  EXPECT_TRUE(changed);
}

TEST_F(StandardKeys, WellFormednessChecks) {
  pane.SetText("<a><b></a>");
  // .xsl counts as an XML kind; a failed check returns false even though it reports.
  EXPECT_FALSE(press('Q', ssCtrl, "x.xsl"));
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Not wellformed. \r\n"));
  pane.SetText("<a/>");
  press('Q', ssCtrl, "x.xml");
  EXPECT_EQ(dialogs.lastMessage(), "Is wellformed");

  pane.SetText("<a/><b/>");
  dialogs.answerYes();
  // A name without an XML extension asks whether to check the text inside a doc frame. With yes,
  // two sibling roots pass as a snippet.
  press('Q', ssCtrl, "snippets.txt");
  EXPECT_EQ(dialogs.questions.last(), "No xml extension. Do you want to save with <doc>...</doc> frame?");
  EXPECT_EQ(dialogs.lastMessage(), "Snippet is wellformed");
  pane.SetText("<a>");
  dialogs.answerYes();
  // Having no file field is treated like a non-XML name.
  press('Q', ssCtrl);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Snippet is not wellformed. \r\n"));
  const int messages = static_cast<int>(dialogs.messages.size());
  dialogs.answerNo();
  // Answering no skips the check and its message.
  press('Q', ssCtrl);
  EXPECT_EQ(dialogs.messages.size(), messages);
  // Keys in the ignore list, written in braces, are not handled at all.
  EXPECT_FALSE(press('Q', ssCtrl, "x.xml", true, "{F3},{CTRL+Q}"));
  EXPECT_EQ(dialogs.messages.size(), messages) << "an ignored key does nothing";
  EXPECT_FALSE(QFileInfo::exists(programPath("x.xml"))) << "checks never save";
}

TEST_F(StandardKeys, ReloadIndentEndTagAndSelection) {
  const QString xml = writeProgramFile("d.xml", "<a>\n<b>x</b>\n</a>");
  writeProgramFile("m.mcr", "line1\r\nline2");
  pane.SetText("unsaved");
  // The reload replaces the unsaved text with the file's content.
  EXPECT_TRUE(press('L', ssCtrl, "m.mcr"));
  EXPECT_EQ(pane.Text(), "line1\r\nline2");
  EXPECT_TRUE(press('L', ssCtrl, "d.xml"));
  const std::string asXml = "<a>\r\n<b>x</b>\r\n</a>\r\n";
  EXPECT_EQ(pane.Lines().Text(), asXml) << "reloaded with the file's own layout";
  writeProgramFile("one.xml", "<a><b>x</b></a>");
  EXPECT_TRUE(press('L', ssCtrl, "one.xml"));
  // A document that sits on one line comes back laid out by IndentXML.
  EXPECT_EQ(pane.Lines().Text(), IndentXML("<a><b>x</b></a>")) << "a document on one line is laid out";
  EXPECT_TRUE(press('L', ssCtrl, "d.xml"));
  EXPECT_TRUE(press('L', ssCtrl, "d.xml", true, "{CTRL+L}") == false);
  // An unknown extension still counts as handled, but loads nothing.
  EXPECT_TRUE(press('L', ssCtrl, "d.pdf")) << "handled, nothing loaded";
  EXPECT_EQ(pane.Lines().Text(), asXml);

  pane.SetText("<a>\n<b>x</b>\n</a>");
  // Alt+Shift+F3 indents the nested element by three spaces.
  EXPECT_TRUE(press(vk::F3, ssAlt | ssShift));
  EXPECT_EQ(pane.Text(), "<a>\r\n   <b>x</b>\r\n</a>");
  EXPECT_FALSE(press(vk::F3, TShiftState(), "", true, "{F3}"));

  pane.SetText("<a><b>x</b>");
  // Position 12 is after "</b>"; Ctrl+F5 closes the element left open there.
  pane.SetSelStart(12);
  EXPECT_TRUE(press(vk::F5, ssCtrl));
  EXPECT_EQ(pane.Text(), "<a><b>x</b></a>");
  EXPECT_FALSE(press(vk::F5, TShiftState())) << "F5 alone is the caller's";

  pane.SetText("<p n=\"12\">abc</p>");
  // Position 13 lies inside "abc", so Ctrl+F9 selects the element's content; position 8 lies
  // inside the attribute value, which Shift+F9 selects.
  pane.SetSelStart(13);
  EXPECT_TRUE(press(vk::F9, ssCtrl));
  EXPECT_EQ(pane.SelText(), "abc");
  pane.SetSelStart(8);
  EXPECT_TRUE(press(vk::F9, ssShift));
  EXPECT_EQ(pane.SelText(), "12");
  pane.SetText("text only");
  EXPECT_TRUE(press(vk::F9, TShiftState()));
  EXPECT_EQ(dialogs.lastMessage(), "Could not select element.");

  QApplication::clipboard()->clear();
  pane.SetText("copy me");
  pane.SetSelection(1, 5);
  // The copy happens, but the key is left for the pane, as is Ctrl+Z.
  EXPECT_FALSE(press('C', ssCtrl));
  EXPECT_EQ(QApplication::clipboard()->text(), "copy");
  EXPECT_FALSE(press('Z', ssCtrl));
}

// Through real key events: a handled key is consumed, so the pane does not
// act on it a second time.
TEST_F(StandardKeys, PaneKeyHandlerConsumesHandledKeys) {
  fileField.setText(programPath("k.xml"));
  pane.OnKeyDown = [&](TSynEdit* p, uint16_t& key, TShiftState shift) {
    // Zeroing a handled key keeps the pane from acting on it a second time.
    if (Syn_StandardFuncs(p, key, shift, &fileField, nullptr, nullptr, true, "", "", changed)) key = 0;
  };
  pane.show();
  pane.SetText("");
  QApplication::clipboard()->setText("A & B");
  QTest::keyClick(&pane, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(pane.Text(), "A &amp; B") << "pasted once";
  QTest::keyClick(&pane, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(dialogs.lastMessage(), "File not found: " + programPath("k.xml"));
  EXPECT_EQ(pane.Text(), "A &amp; B") << "a missing file leaves the pane";
}

TEST_F(StandardKeys, LoadingFilesIntoPanes) {
  writeProgramFile("s.css", "p { color: red }\n");
  pane.SetText("before");
  Syn_Load(&pane, programPath("s.css").toStdString());
  // The file's final break adds no line.
  EXPECT_EQ(pane.Text(), "p { color: red }");
  Syn_Load(&pane, programPath("s.docx").toStdString());
  // An unknown extension reports and leaves the pane as it was.
  EXPECT_EQ(dialogs.lastMessage(), "Unknown extension: lz_synedit:syn_load");
  EXPECT_EQ(pane.Text(), "p { color: red }");

  writeProgramFile("bad.xml", "<a>\n<b></a>\n");
  EXPECT_FALSE(Syn_LoadXML(&pane, programPath("bad.xml").toStdString(), true));
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Not wellformed. \r\n")) << dialogs.lastMessage().toStdString();
  // Even when the check fails, the text is loaded with CR LF breaks.
  EXPECT_EQ(pane.Text(), "<a>\r\n<b></a>") << "the text comes in as plain text, never an empty pane";
}

// A stylesheet is shown and written back as its file holds it: whitespace
// inside xsl:text, the indentation, the declaration, the encoding and the
// line ends.
TEST_F(StandardKeys, PaneFilesRoundTripUnchanged) {
  const QByteArray sheet =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"
      "  <xsl:template match=\"/\">\r\n"
      "    <xsl:value-of select=\"'\xE9'\"/><xsl:text> </xsl:text><xsl:text>\r\n</xsl:text>\r\n"
      "    <out xml:space=\"preserve\"> <x /> </out>\r\n"
      "  </xsl:template>\r\n"
      "</xsl:stylesheet>";
  const QString path = writeProgramFile("s.xsl", sheet);
  ASSERT_TRUE(Syn_LoadXML(&pane, path.toStdString(), true));
  // The break inside the second xsl:text splits that line, so the sheet has 8 lines and index 3
  // ends at "<xsl:text>".
  EXPECT_EQ(pane.Lines().Count(), 8);
  // The pane holds the text in UTF-8, so the file's one-byte character appears as two bytes.
  EXPECT_EQ(pane.Lines()[3], "    <xsl:value-of select=\"'\xC3\xA9'\"/><xsl:text> </xsl:text><xsl:text>");
  ASSERT_TRUE(SavePaneFile(&pane, path.toStdString(), true));
  // The saved file is byte for byte the same: CR LF breaks, the declared encoding, and no final
  // break.
  EXPECT_EQ(gs::test::ReadFile(path), sheet);

  pane.SetText("<a>\n <b/>\n</a>");
  ASSERT_TRUE(Syn_SaveXML(pane.Lines(), programPath("saved.xsl").toStdString()));
  // Syn_SaveXML writes LF breaks and a final LF.
  EXPECT_EQ(gs::test::ReadFile(programPath("saved.xsl")), "<a>\n <b/>\n</a>\n");

  TStringList lines;
  lines.SetText("<a>");
  // A list that is not well-formed is refused and no file is created.
  EXPECT_FALSE(Syn_SaveXML(lines, programPath("never.xml").toStdString()));
  EXPECT_EQ(dialogs.lastMessage(), "Input is not wellformed.");
  EXPECT_FALSE(QFileInfo::exists(programPath("never.xml")));
}
