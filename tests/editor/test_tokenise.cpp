// The linguistic and text tools of an editor window: whole-document
// chunking, tokenising and identifiers (one undo step each), the selection
// commands from their keys, phrase and word annotation, the
// NoSketchEngine export, the synchronisation boxes and the commands bound
// to keys only.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "editor_fixture.h"
#include <QComboBox>
#include "lz_lbs.h"
#include "lz_tso.h"
#include "unitmacros.h"
#include "unitprot.h"

namespace {

QByteArray tei(const QByteArray& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n"
         "<teiHeader/>\r\n<text>\r\n<body>\r\n" +
         body + "\r\n</body>\r\n</text>\r\n</TEI>\r\n";
}

}  // namespace

// Before any window opens, the fixture copies the NoSketchEngine stylesheet from the source tree
// into the program folder, where the export reads it from.
class LingTools : public EditorTest {
 protected:
  void prepareProgramFolder() override {
    QFile stylesheet(QString(GS_SOURCE_DIR) + "/resources/xsl/tei_2_noske__v002.xsl");
    // Stops the fixture at once if the stylesheet is missing from the source tree, instead of
    // letting the export tests fail later for an unrelated reason.
    ASSERT_TRUE(stylesheet.open(QIODevice::ReadOnly));
    writeProgramFile("xsl/tei_2_noske__v002.xsl", stylesheet.readAll());
  }
  // Writes the document, opens it, and remembers its first page in page. page stays null when the
  // window does not open.
  TfrEditor* open(const QByteArray& body, const QString& name = "doc.xml") {
    TfrEditor* editor = openFile(writeDoc(name, tei(body)));
    page = editor ? editor->GetEditor(0) : nullptr;
    return editor;
  }
  // Selects the first occurrence of part in the page.
  void select(const std::string& part) {
    const size_t at = page->Text().find(part);
    ASSERT_NE(at, std::string::npos) << part;
    // SetSelectionBytes takes positions counted from 1, so the zero-based offset from find is
    // shifted by one at both ends. The end is the position just past the selected bytes.
    page->SetSelectionBytes(static_cast<int>(at) + 1, static_cast<int>(at + part.size()) + 1);
  }
  // Looks in the whole text without the annotation block, so matches inside standOff cannot count.
  bool contains(const TfrEditor* editor, const std::string& part) {
    return editor->GetFullText(false).find(part) != std::string::npos;
  }
  TSynEdit* page = nullptr;
};

// The three whole-document commands are run in order. Tokenising leaves {wid} and {pcid}
// placeholders, and the identifier command replaces them with numbered ids: York, the second word,
// becomes id_w_00001.
TEST_F(LingTools, WholeDocumentChunkedTokenisedAndNumbered) {
  TfrEditor* editor = open("<p>New York. Was it big?</p>");
  ASSERT_TRUE(editor);
  const std::string original = editor->GetFullText(false);

  editor->btChunkAll->click();
  EXPECT_EQ(dialogs.lastMessage(), "Chunking done");
  EXPECT_TRUE(contains(editor, "<p><s>New York.</s><s>Was it big?</s></p>")) << editor->GetFullText(false);
  const std::string chunked = editor->GetFullText(false);

  // The punctuation set is space, full stop and question mark. The full stop after York therefore
  // becomes a pc token of its own.
  editor->edPunctuations->setText(" .?");
  editor->btTokeniseAll->click();
  EXPECT_EQ(dialogs.lastMessage(), "Tokenisation done");
  EXPECT_TRUE(contains(editor, "<w xml:id=\"{wid}\">York</w>\r\n<pc type=\"ws\" xml:id=\"{pcid}\">.</pc>"))
      << editor->GetFullText(false);

  editor->ToggleBox1->click();
  EXPECT_EQ(dialogs.lastMessage(), "IDs done");
  EXPECT_TRUE(contains(editor, "<w xml:id=\"id_w_00001\">York</w>")) << editor->GetFullText(false);
  EXPECT_TRUE(contains(editor, "<seg type=\"ws\" xml:id=\"id_seg_00000\"")) << editor->GetFullText(false);
  // The XML declaration survives all three runs unchanged at the very start of the text.
  EXPECT_EQ(editor->GetFullText(false).substr(0, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

  // Each whole-document command is one step back.
  EXPECT_TRUE(editor->UndoDocumentStep(page));
  EXPECT_TRUE(editor->UndoDocumentStep(page));
  EXPECT_EQ(editor->GetFullText(false), chunked);
  EXPECT_TRUE(editor->UndoDocumentStep(page));
  EXPECT_EQ(editor->GetFullText(false), original);
}

// A whole-document run changes only the elements it processes: every byte
// outside them stays as written (quotes, references, spacing in tags, the
// document type), and inside them character references stay references.
// The Arabic-script question mark ends a sentence.
TEST_F(LingTools, WholeDocumentRunsChangeOnlyTheirElements) {
  // The head holds single-quoted attributes, an entity declaration and reference, a character
  // reference and spaces inside tags. It must come back byte for byte, so none of it can pass
  // through a serializer that would normalise it.
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE TEI [\r\n  <!ENTITY  sor \"Sorani\">\r\n]>\r\n"
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n<teiHeader><title type='main' >&sor;&#x200C;text<lb /></title>"
      "</teiHeader>\r\n<text>\r\n<body>\r\n<p rend='x'>";
  const std::string tail = "</p>\r\n<p/>\r\n</body>\r\n</text>\r\n</TEI>\r\n";
  const std::string kurdish = "\u06A9\u0648\u0631\u062F\u06CC";
  TfrEditor* editor = openFile(
      writeDoc("raw.xml", QByteArray::fromStdString(head + "Roma est&#x200C;magna. " + kurdish + "\u061F Ok" + tail)));
  ASSERT_TRUE(editor);
  editor->btChunkAll->click();
  // The character reference stays written as a reference inside the first sentence. The Arabic
  // question mark U+061F ends the Kurdish sentence.
  const std::string chunked = "<s>Roma est&#x200C;magna.</s><s>" + kurdish + "\u061F</s><s>Ok</s>";
  EXPECT_EQ(editor->GetFullText(true), head + chunked + tail);

  // U+061F is added to the punctuation set so that it splits off as a pc token.
  editor->edPunctuations->setText(QString::fromUtf8(" .\u061F"));
  editor->btTokeniseAll->click();
  const std::string text = editor->GetFullText(true);
  // Checks the size before taking the substrings, so a shortened text fails here instead of
  // comparing wrong slices.
  ASSERT_GT(text.size(), head.size() + tail.size());
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_NE(text.find("<w xml:id=\"{wid}\">est&#x200C;magna</w>"), std::string::npos) << text;
  EXPECT_NE(text.find("<pc type=\"ws\" xml:id=\"{pcid}\">\u061F</pc>"), std::string::npos) << text;
}

// Paragraphs holding a comment, a processing instruction or a declared
// entity are chunked and tokenised with these kept in place; one that still
// cannot be chunked is named by its line in the closing message and in the
// log.
TEST_F(LingTools, WholeDocumentRunsProcessEveryParagraphOrNameIt) {
  // Creates the log window, whose list receives the line of the paragraph that was left unchanged;
  // it is deleted at the end of the test.
  frProt = new TfrProt();
  const std::string kurdish = "\u0645\u06CC\u200C\u062E\u0648\u06CE\u0646\u0645";
  const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE TEI [\r\n<!ENTITY ku \"Kurd\">\r\n]>\r\n"
                           "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n<text>\r\n<body>\r\n"
                           "<p>Roma est magna! <!-- why? --> Sic.</p>\r\n"
                           "<p>Lego? <?page n=\"2\"?> Ita.</p>\r\n"
                           "<p>&ku; " + kurdish + ". Bash.</p>\r\n"
                           "<p>No <hi>end. here</hi> x.</p>\r\n"
                           "</body>\r\n</text>\r\n</TEI>\r\n";
  TfrEditor* editor = openFile(writeDoc("paras.xml", QByteArray::fromStdString(text)));
  ASSERT_TRUE(editor);
  page = editor->GetEditor(0);
  editor->btChunkAll->click();
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Chunking done: 3 of 4 paragraphs; 1 left as it was: line 11 ("))
      << dialogs.lastMessage().toStdString();
  EXPECT_EQ(frProt->lbProt->findItems("Chunking: left as it was: line 11 (", Qt::MatchContains).size(), 1);
  // The comment stays in place at the start of the sentence that follows it.
  EXPECT_TRUE(contains(editor, "<p><s>Roma est magna!</s><s><!-- why? --> Sic.</s></p>")) << editor->GetFullText(false);
  EXPECT_TRUE(contains(editor, "<p><s>Lego?</s><s><?page n=\"2\"?> Ita.</s></p>"));
  EXPECT_TRUE(contains(editor, "<p><s>&ku; " + kurdish + ".</s><s>Bash.</s></p>"));

  editor->edTokenisationXPath1->setText("//tei:p");
  editor->edPunctuations->setText(" .?!");
  editor->btTokeniseAll->click();
  EXPECT_EQ(dialogs.lastMessage(), "Tokenisation done");
  // The entity reference stays a reference and becomes a word token of its own.
  EXPECT_TRUE(contains(editor, "<w xml:id=\"{wid}\">&ku;</w>")) << editor->GetFullText(false);
  EXPECT_TRUE(contains(editor, "\r\n<!-- why? -->\r\n"));
  delete frProt;
  frProt = nullptr;
}

TEST_F(LingTools, WholeDocumentRefusals) {
  TfrEditor* editor = open("<p>One. <hi>Two</p>");
  ASSERT_TRUE(editor);
  const std::string original = editor->GetFullText(false);
  for (QPushButton* button : {editor->btChunkAll, editor->btTokeniseAll}) {
    dialogs.messages.clear();
    button->click();
    ASSERT_EQ(dialogs.messages.size(), 1) << button->objectName().toStdString();
    // The parser's reason, with line and position; no "done".
    EXPECT_TRUE(dialogs.lastMessage().startsWith("Not wellformed: ")) << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(dialogs.lastMessage().contains("line=6")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(editor->GetFullText(false), original);
  }
  // With both XPath fields empty there is nothing to run on. Each button must still give one
  // message without "done" and leave the text unchanged.
  editor->edChunkingXPath->clear();
  editor->edTokenisationXPath1->clear();
  for (QPushButton* button : {editor->btChunkAll, editor->btTokeniseAll}) {
    dialogs.messages.clear();
    button->click();
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_FALSE(dialogs.lastMessage().contains("done"));
  }
  EXPECT_EQ(editor->GetFullText(false), original);
}

TEST_F(LingTools, SelectionCommandsFromTheirKeys) {
  TfrEditor* editor = open("<p>x</p>");
  ASSERT_TRUE(editor);
  // The shortcut table maps key names to command names, one "KEY=command" per line.
  // ReactToKeyString looks keys up there.
  Form1->smShortCuts->SetWideText(
      "F5=tokeniseSelText\r\nALT+S=chunkSelection\r\nF4=detokenizeSelString\r\nALT+P=insertPHRElement");
  editor->edPunctuations->setText(" ,.");
  const struct {
    const char* key;
    std::string before, selected, after;
  } cases[] = {
      {"F5", "<s>New York.</s>", "New York.",
       "<s><w xml:id=\"{wid}\">New</w>\r\n<seg type=\"ws\" xml:id=\"{segid}\" xml:space=\"preserve\"> </seg>\r\n"
       "<w xml:id=\"{wid}\">York</w>\r\n<pc type=\"ws\" xml:id=\"{pcid}\">.</pc></s>"},
      {"ALT+S", "<p>One. Two?</p>", "<p>One. Two?</p>", "<p><s>One.</s>\r\n<s>Two?</s></p>"},
      {"F4", "<s><w>a</w><seg> </seg><w>b</w></s>", "<w>a</w><seg> </seg><w>b</w>", "<s>a b</s>"},
      {"ALT+P", "<s><w>a</w></s>", "<w>a</w>", "<s><phr xml:id=\"{id}\">\r\n<w>a</w>\r\n</phr>\r\n</s>"},
  };
  // Each case sets the page text, selects the part, runs the command bound to the key and compares
  // the result. The command must be one undo step, since a single undo restores the text.
  for (const auto& c : cases) {
    page->SetText(c.before);
    select(c.selected);
    EXPECT_TRUE(editor->ReactToKeyString(page, c.key, page)) << c.key;
    EXPECT_EQ(page->Text(), c.after) << c.key;
    // One undo takes the command back.
    page->undo();
    EXPECT_EQ(page->Text(), c.before) << c.key;
  }
  // With no selection, chunking reports the fact and changes nothing.
  page->SetText("<p/>");
  editor->ChunkSelection();
  EXPECT_EQ(dialogs.lastMessage(), "Nothing selected");
}

TEST_F(LingTools, TokenisationSettings) {
  TfrEditor* editor = open("<p>x</p>");
  ASSERT_TRUE(editor);
  // While joining is checked, the whitespace element name and xml:space fields cannot be edited.
  editor->cbJoin->setChecked(true);
  EXPECT_FALSE(editor->edWhiteSpaceEleName->isEnabled());
  EXPECT_FALSE(editor->cbXMLSpacePreserve->isEnabled());
  editor->cbJoin->setChecked(false);
  EXPECT_TRUE(editor->edWhiteSpaceEleName->isEnabled());
  editor->edPunctuations->clear();
  // F2 in an empty punctuation field fills in the default set.
  QTest::keyClick(editor->edPunctuations, Qt::Key_F2);
  // The Latin marks, then the Arabic-script comma, semicolon, question mark and full stop.
  EXPECT_EQ(editor->edPunctuations->text(), QString::fromUtf8(" ,.;!?:'\"\\\u00B4`\u060C\u061B\u061F\u06D4"));
  // Enter in a chunking field chunks quietly.
  dialogs.messages.clear();
  // Return in the statistics options field runs chunking without a closing message.
  QTest::keyClick(editor->edStatOpts, Qt::Key_Return);
  EXPECT_TRUE(contains(editor, "<p><s>x</s></p>")) << editor->GetFullText(false);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LingTools, PhrasesAndWordsLinkedToAnnotations) {
  // Runs start no later than eleven lines before the end.
  QByteArray body = "<s>\r\n<w>New</w>\r\n<seg xml:space=\"preserve\"> </seg>\r\n<w>york</w>\r\n<w>city</w>\r\n</s>" +
                    QByteArray("\r\n<p/>").repeated(6);
  TfrEditor* editor = open(body);
  ASSERT_TRUE(editor);
  LB_AddObject(editor->lbAnnotations, "New York", new tListItem("<fs/>", "anid_1", ""));
  LB_AddObject(editor->lbAnnotations, "City", new tListItem("<fs/>", "anid_2", ""));
  const std::string original = editor->GetFullText(false);

  // "New York" matches the text "New" and "york" across the seg, despite the lowercase y. The run
  // is wrapped in a phr linked to anid_1 with an {id} placeholder, and city stays outside it.
  editor->MenuItem56->trigger();
  EXPECT_TRUE(contains(editor, "<phr ana=\"#anid_1\" xml:id=\"{id}\">\r\n<w>New</w>")) << editor->GetFullText(false);
  EXPECT_TRUE(contains(editor, "<w>york</w>\r\n</phr>\r\n<w>city</w>")) << editor->GetFullText(false);
  EXPECT_EQ(editor->smParallelEditor->Lines().Strings(7), " ");
  EXPECT_TRUE(editor->UndoDocumentStep(page));
  EXPECT_EQ(editor->GetFullText(false), original);

  // Word annotation links the single word city to the "City" entry, anid_2, and reports one item
  // dealt with.
  editor->MenuItem63->trigger();
  EXPECT_EQ(dialogs.lastMessage(), "Dealt with 1 items");
  EXPECT_TRUE(contains(editor, "<w ana=\"#anid_2\">city</w>")) << editor->GetFullText(false);
}

TEST_F(LingTools, MergingTokensOfTheSelection) {
  TfrEditor* editor = open("<s>\r\n  <w xml:id=\"a\">New</w>\r\n<seg xml:space=\"preserve\"> </seg>\r\n<w>York</w>\r\n</s>");
  ASSERT_TRUE(editor);
  select("  <w xml:id=\"a\">New</w>\r\n<seg xml:space=\"preserve\"> </seg>\r\n<w>York</w>\r\n");
  // The merged token keeps the first word's attributes and indentation. The words are joined with
  // a single space, and the seg between them goes.
  editor->MenuItem61->trigger();
  EXPECT_TRUE(contains(editor, "<s>\r\n  <w xml:id=\"a\">New York</w>\r\n</s>")) << editor->GetFullText(false);
}

TEST_F(LingTools, TranscribingTheSelection) {
  TfrEditor* editor = open("<p>x</p>");
  ASSERT_TRUE(editor);
  page->SetText("<w>ab</w>");
  select("ab");
  // With no scheme chosen, the command only reports. After "Persian DMG --> Persian" is chosen,
  // the selected Latin letters are replaced by two Arabic letters inside the same w element.
  editor->MenuItem60->trigger();
  EXPECT_EQ(dialogs.lastMessage(), "No valid transcription scheme");
  editor->cbTranscriptionScheme->setCurrentText("Persian DMG --> Persian");
  editor->MenuItem60->trigger();
  EXPECT_EQ(page->Text(), "<w>\u0627\u0628</w>");
}

TEST_F(LingTools, NoskeExport) {
  TfrEditor* editor = open("<p><s><w lemma=\"city\">\u0645\u062F\u064A\u0646\u0629</w><pc>.</pc></s></p>");
  ASSERT_TRUE(editor);
  const QString document = editor->edXMLFN->text();
  const QString output = programPath("export/out.vert");
  editor->edNoskeExportPath->setText(output);
  // Writes the vertical file. The doc id is the output file's name, each s tag gets a line of its
  // own, and each token line holds form, lemma and part of speech. The pc gets its text as lemma
  // and PUNCT as part of speech, and a word without a part of speech gets an empty third column.
  editor->Button26->click();
  EXPECT_EQ(dialogs.lastMessage(), "Saved to\r\n   " + output);
  EXPECT_EQ(gs::test::ReadFile(output),
            QString("<doc id=\"out.vert\" >\r\n<s>\r\n\u0645\u062F\u064A\u0646\u0629\tcity\t\r\n.\t.\tPUNCT\r\n"
                    "</s>\r\n</doc>\r\n")
                .toUtf8());

  // The values of the tokens' feature structures follow as columns: form,
  // lemma, part of speech (here from the structure), then one column per
  // feature name.
  TfrEditor* annotated = openFile(writeDoc(
      "ann.xml", "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n<text><body><p><s><w ana=\"#anid_1\">Roma</w>"
                 "<pc>.</pc></s></p></body></text>\r\n<standOff>\r\n<fs xml:id=\"anid_1\"><f name=\"trans\">"
                 "<string>Roma</string></f><f name=\"pos\"><string>PROPN</string></f></fs>\r\n</standOff>\r\n</TEI>\r\n"));
  ASSERT_TRUE(annotated);
  // Roma has no lemma feature, so its form fills the lemma column. Its pos feature fills the part
  // of speech column and also its own feature column. The pc has no features, so its two feature
  // columns stay empty.
  annotated->edNoskeExportPath->setText(programPath("export/ann.vert"));
  annotated->Button26->click();
  EXPECT_EQ(gs::test::ReadFile(programPath("export/ann.vert")),
            QByteArray("<doc id=\"ann.vert\" >\r\n<s>\r\nRoma\tRoma\tPROPN\tRoma\tPROPN\r\n.\t.\tPUNCT\t\t\r\n</s>\r\n</doc>\r\n"));

  // F2 without the corpus folder in the path names the document itself,
  // which the export refuses to overwrite.
  const QByteArray before = gs::test::ReadFile(document);
  // The document's path has no corpus folder to swap out, so F2 offers the document path itself.
  QTest::keyClick(editor->edNoskeExportPath, Qt::Key_F2);
  EXPECT_EQ(editor->edNoskeExportPath->text(), document);
  dialogs.messages.clear();
  // The export refuses to write over the document it reads: there is no "Saved to" message and the
  // file stays byte-identical.
  editor->Button26->click();
  EXPECT_FALSE(dialogs.lastMessage().startsWith("Saved to"));
  EXPECT_EQ(gs::test::ReadFile(document), before);

  // The folder dialog names the file in the chosen folder.
  dialogs.answerText(programPath("out"));
  QTest::mouseDClick(editor->edNoskeExportPath, Qt::LeftButton);
  EXPECT_EQ(editor->edNoskeExportPath->text(), programPath("out") + "/outFile.xml");
}

// Every TEI feature value type gives its value, and every token line has
// as many columns as every other, empty ones kept.
TEST_F(LingTools, NoskeExportGivesTypedValuesInEqualColumns) {
  const std::string sorani = "\u0645\u06CC\u200C\u062E\u0648\u06CE\u0646\u0645";
  // Each feature value type appears here: symbol, numeric, binary, a vAlt of two symbols, an fVal
  // pointing into fvLib, and a string.
  TfrEditor* editor = openFile(writeDoc(
      "typed.xml",
      QByteArray::fromStdString(
          "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n<text><body><p><s><w ana=\"#anid_1\">Roma</w>"
          "<w ana=\"#anid_2\">" + sorani + "</w><w/><pc>.</pc></s></p></body></text>\r\n<standOff>\r\n"
          "<fvLib><symbol xml:id=\"v_verb\" value=\"VERB\"/></fvLib>\r\n"
          "<fs xml:id=\"anid_1\"><f name=\"pos\"><symbol value=\"PROPN\"/></f><f name=\"n\"><numeric value=\"3\"/></f>"
          "<f name=\"proper\"><binary value=\"true\"/></f><f name=\"case\"><vAlt><symbol value=\"Nom\"/>"
          "<symbol value=\"Voc\"/></vAlt></f></fs>\r\n"
          "<fs xml:id=\"anid_2\"><f name=\"pos\" fVal=\"#v_verb\"/><f name=\"lemma\"><string>xwêndin</string></f></fs>\r\n"
          "</standOff>\r\n</TEI>\r\n")));
  ASSERT_TRUE(editor);
  const QString output = programPath("export/typed.vert");
  editor->edNoskeExportPath->setText(output);
  editor->Button26->click();
  // Splitting on LF leaves the CR at the end of each line. Index 0 is the doc line and 1 the s
  // line, so tokens start at index 2.
  const QList<QByteArray> lines = gs::test::ReadFile(output).split('\n');
  // form, lemma, pos, then pos, n, proper, case, lemma
  EXPECT_EQ(lines[2], "Roma\tRoma\tPROPN\tPROPN\t3\ttrue\tNom|Voc\t\r");
  // The fVal reference resolves to the symbol VERB in fvLib. The lemma feature fills both the
  // lemma column and its own column.
  EXPECT_EQ(lines[3], QByteArray::fromStdString(sorani + "\txwêndin\tVERB\tVERB\t\t\t\txwêndin\r"));
  // The empty word without ana still gets all eight columns, every one empty.
  EXPECT_EQ(lines[4], "\t\t\t\t\t\t\t\r");
  EXPECT_EQ(lines[5], ".\t.\tPUNCT\t\t\t\t\t\r");
}

// Two windows are open, each named in the other's synchronisation box. The fillSynchroniseBoxes
// macro puts the other window's caption into each box.
TEST_F(LingTools, SynchronisationBoxesNameEachOther) {
  TfrEditor* a = open("<p>a</p>", "a.xml");
  TfrEditor* b = open("<p>b</p>", "b.xml");
  ASSERT_TRUE(a && b);
  frMacros = new TfrMacros();
  frMacros->ExecMacros("fillSynchroniseBoxes();", 0);
  ASSERT_EQ(a->cbSynchronisedForm->count(), 1);
  EXPECT_EQ(a->cbSynchronisedForm->itemText(0), b->Caption());
  EXPECT_EQ(b->cbSynchronisedForm->currentText(), a->Caption());
  b->cbSynchronisedForm->setCurrentText("other");
  // A change in a's box sets b's box back to a's caption, whatever b held before.
  a->cbSynchronisedFormChange();
  EXPECT_EQ(b->cbSynchronisedForm->currentText(), a->Caption());
  // F2 in the box fills it with the other windows' captions.
  b->cbSynchronisedForm->clear();
  // The window is shown and the box's edit field given focus, so the F2 key press reaches that
  // field.
  b->show();
  b->cbSynchronisedForm->lineEdit()->setFocus();
  QTest::keyClick(b->cbSynchronisedForm->lineEdit(), Qt::Key_F2);
  ASSERT_EQ(b->cbSynchronisedForm->count(), 1);
  EXPECT_EQ(b->cbSynchronisedForm->currentText(), a->Caption());
  // "Update" refreshes the items and keeps the text.
  a->cbSynchronisedForm->setCurrentText("typed");
  // The "Update" menu entry refills the list but keeps the typed text, so the count stays one.
  a->MenuItem49->trigger();
  EXPECT_EQ(a->cbSynchronisedForm->currentText(), "typed");
  EXPECT_EQ(a->cbSynchronisedForm->count(), 1);
  delete frMacros;
  frMacros = nullptr;
}

TEST_F(LingTools, KeyOnlyCommands) {
  TfrEditor* editor = open("<listPlace>\r\n<place xml:id=\"x\"><placeName>Tabriz</placeName></place>\r\n</listPlace>\r\n"
                           "<p>a bz b sz c</p>");
  ASSERT_TRUE(editor);
  // F9 and F10 have no button or menu entry of their own, so they are bound here through the
  // shortcut table.
  Form1->smShortCuts->SetWideText("F9=doAnything1\r\nF10=doAnything3");
  // doAnything1 gives the named place an identifier made from its name, tabriz, which replaces the
  // existing x.
  EXPECT_TRUE(editor->ReactToKeyString(page, "F9", page));
  EXPECT_EQ(dialogs.lastMessage(), "done");
  EXPECT_TRUE(contains(editor, "<place xml:id=\"tabriz\">")) << editor->GetFullText(false);
  page->SetCaretXY(1, 1);
  EXPECT_TRUE(editor->ReactToKeyString(page, "F10", page));
  EXPECT_EQ(page->Lines().Strings(page->CaretY() - 1), "<p>a bz b sz c</p>");
}
