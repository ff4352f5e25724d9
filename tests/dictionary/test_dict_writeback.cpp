// A dictionary edit changes only what the user changed: a record written
// back keeps every attribute and element it had, the save writes every
// other byte as read and the changed records in the file's own layout, one
// dictionary file is held by one window, and no save writes over changes
// made on disk since the file was read. Fixtures are cut from the FreeDict
// German-Italian dictionary (numbered senses, no identifiers, no entries
// division) and laid out as other FreeDict files are.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <functional>
#include <set>

#include "dict_fixture.h"
#include "dict_ids.h"
#include "lz_files.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_xml.h"
#include "lz_widgets_statusbar.h"
#include "unitmain.h"

namespace {

// The German-Italian dictionary's layout: three blanks a step, entries in
// the body. The header holds an entity and an empty element written with a
// blank, as FreeDict headers do.
const std::string KDeuIta = R"(<?xml version="1.0" encoding="UTF-8"?>
<TEI xmlns="http://www.tei-c.org/ns/1.0">
   <teiHeader>
      <fileDesc>
         <titleStmt>
            <title>German-Italian FreeDict Dictionary</title>
            <respStmt>
               <resp>Maintainer</resp>
               <name>Kevin O&apos;Regan</name>
            </respStmt>
         </titleStmt>
         <publicationStmt>
            <publisher>FreeDict</publisher>
         </publicationStmt>
         <sourceDesc>
            <p>Home: <ptr target="http://www.travlang.com/" />
            </p>
         </sourceDesc>
      </fileDesc>
   </teiHeader>
   <text>
      <body>
         <entry>
            <form>
               <orth>Aal</orth>
            </form>
            <sense>
               <cit type="trans">
                  <quote>anguilla</quote>
               </cit>
            </sense>
         </entry>
         <entry>
            <form>
               <orth>Abakus</orth>
            </form>
            <gramGrp>
               <pos>n</pos>
               <gen>m</gen>
            </gramGrp>
            <sense n="1">
               <usg type="dom">Mathematik</usg>
               <cit type="trans">
                  <quote>abaco</quote>
               </cit>
            </sense>
            <sense n="2">
               <cit type="trans">
                  <quote>pallottoliere</quote>
               </cit>
               <note type="editor">selten</note>
               <xr type="syn">
                  <ref target="#rechenbrett">Rechenbrett</ref>
               </xr>
               <ptr target="http://example.org/abakus" />
            </sense>
         </entry>
         <entry>
            <form>
               <orth>Abart</orth>
            </form>
            <sense>
               <cit type="trans">
                  <quote>genere</quote>
               </cit>
               <cit type="trans">
                  <quote>specie</quote>
               </cit>
            </sense>
         </entry>
         <entry>
            <form>
               <orth>Abbild</orth>
            </form>
            <sense>
               <cit type="trans">
                  <quote>figura</quote>
               </cit>
            </sense>
         </entry>
      </body>
   </text>
</TEI>
)";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string_view line : gs::TextLines(text)) lines.emplace_back(line);
  return lines;
}

// The same dictionary with two blanks a step (as the English-Dutch one).
std::string twoBlankSteps(const std::string& text) {
  std::string out;
  for (const std::string& line : linesOf(text)) {
    const size_t blanks = line.find_first_not_of(' ');
    out += std::string(blanks / 3 * 2, ' ') + line.substr(blanks) + "\n";
  }
  return out;
}

// The same dictionary with one entry a line (as the Wolof-French one).
std::string oneEntryALine(const std::string& text) {
  std::string out;
  bool inEntry = false;
  for (const std::string& line : linesOf(text)) {
    const std::string trimmed = gs::TrimBlanks(line);
    if (trimmed == "<entry>") {
      inEntry = true;
      out += line.substr(0, line.find('<'));
    }
    if (!inEntry) {
      out += line + "\n";
      continue;
    }
    out += trimmed;
    if (trimmed == "</entry>") {
      inEntry = false;
      out += "\n";
    }
  }
  return out;
}

struct Layout {
  const char* name;
  std::string (*shape)(const std::string&);
};
const Layout KLayouts[] = {
    {"three", [](const std::string& text) { return text; }},
    {"two", twoBlankSteps},
    {"oneline", oneEntryALine},
};

// The lines only the first text has and those only the second has, in
// order (a longest common run of lines is common).
struct LineDiff {
  std::vector<std::string> removed, added;
};
LineDiff diffLines(const std::string& a, const std::string& b) {
  const std::vector<std::string> x = linesOf(a), y = linesOf(b);
  // The common start and end first; the table covers what lies between.
  size_t head = 0;
  while (head < x.size() && head < y.size() && x[head] == y[head]) ++head;
  size_t tail = 0;
  while (tail < x.size() - head && tail < y.size() - head && x[x.size() - 1 - tail] == y[y.size() - 1 - tail]) ++tail;
  const size_t m = x.size() - head - tail, n = y.size() - head - tail;
  std::vector<std::vector<int>> common(m + 1, std::vector<int>(n + 1, 0));
  for (size_t i = m; i-- > 0;)
    for (size_t j = n; j-- > 0;)
      common[i][j] = x[head + i] == y[head + j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  LineDiff diff;
  size_t i = 0, j = 0;
  while (i < m || j < n) {
    if (i < m && j < n && x[head + i] == y[head + j]) {
      ++i, ++j;
    } else if (j == n || (i < m && common[i + 1][j] >= common[i][j + 1])) {
      diff.removed.push_back(x[head + i++]);
    } else {
      diff.added.push_back(y[head + j++]);
    }
  }
  return diff;
}

// Calls Handler for every event of one type that any object of the
// program receives while it lives; the event goes on.
class EventWatch : public QObject {
 public:
  EventWatch(QEvent::Type type, std::function<void(QObject*)> handler) : type_(type), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
  }
  ~EventWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == type_) handler_(watched);
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void(QObject*)> handler_;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

class DictWriteBack : public DictTest {
 protected:
  // A local dictionary window; the identifier offer answered No.
  TfrEditor* openDictionary(const std::string& text, const QString& name, bool browserEditing = false) {
    TfrEditor* editor = openLocal(text, name, browserEditing);
    editor->edEntryIDTemplate->setText("{id}");
    return editor;
  }
  void load(TfrEditor* editor, const QString& lemma) {
    if (!editor->DictIdOfferMade) dialogs.answerNo();
    query(editor, "lemma", lemma);
    dialogs.messages.clear();
  }
  // Replaces text in the record of the entry editor, as a user edit.
  static void edit(TfrEditor* editor, const std::string& from, const std::string& to) {
    TSynEdit* entry = editor->GetEditor(0);
    ASSERT_NE(entry->Text().find(from), std::string::npos) << entry->Text();
    entry->SetSelection(1, entry->WideText().size() + 1);
    entry->SetSelText(R_(from, to, entry->Text()));
  }
  std::string file(const QString& name) const {
    return gs::test::ReadFile(programPath("docs/" + name + ".xml")).toStdString();
  }
  static QString status(const TfrEditor* editor) { return editor->sbMainEditorMessages->Panel(0)->text(); }
};

TEST_F(DictWriteBack, AnEditChangesOnlyTheEditedTranslationWithTheEntryFormOnOrOff) {
  for (const Layout& layout : KLayouts) {
    for (const bool form : {false, true}) {
      const std::string original = layout.shape(KDeuIta);
      const QString name = QString("%1_%2").arg(layout.name).arg(form ? "form" : "plain");
      TfrEditor* editor = openDictionary(original, name, form);
      load(editor, "Abakus");
      edit(editor, "pallottoliere</quote>", "pallottoliera</quote>");
      editor->btNextDictRecord->click();
      ASSERT_TRUE(editor->SaveStandaloneDict()) << name.toStdString();
      const LineDiff diff = diffLines(original, file(name));
      // One line differs: the quote's, or the entry's own when it is one line.
      ASSERT_EQ(diff.removed.size(), 1u) << name.toStdString() << "\n" << joined(diff.removed) << joined(diff.added);
      EXPECT_NE(diff.removed[0].find("pallottoliere"), std::string::npos);
      EXPECT_EQ(diff.added, std::vector<std::string>{R_("pallottoliere", "pallottoliera", diff.removed[0])})
          << name.toStdString();
    }
  }
}

TEST_F(DictWriteBack, EditsADeletionAndANewEntryChangeOnlyTheirOwnLines) {
  for (const Layout& layout : KLayouts) {
    const std::string original = layout.shape(KDeuIta);
    const QString name = layout.name;
    TfrEditor* editor = openDictionary(original, name);
    load(editor, "Aal");
    edit(editor, "anguilla", "anguille");
    editor->btNextDictRecord->click();
    load(editor, "Abbild");
    edit(editor, "figura", "immagine");
    // A sense more in an entry: it takes the entry's own layout.
    edit(editor, "</sense>", "</sense><sense><cit type=\"trans\"><quote>ritratto</quote></cit></sense>");
    editor->btNextDictRecord->click();
    load(editor, "Abart");
    dialogs.answerYes();
    editor->miDeleteDictRecord->trigger();
    // A new entry from the template, with its headword.
    editor->lbEntryTemplNames->setCurrentRow(editor->lbEntryTemplNames->row(
        editor->lbEntryTemplNames->findItems("lemma", Qt::MatchExactly).value(0)));
    editor->lbEntryTemplNamesDblClick();
    editor->GetEditor(0)->SetSelText("Abc");
    editor->btCreateEntryID->click();
    editor->btPrevDictRecord->click();
    ASSERT_TRUE(editor->SaveStandaloneDict()) << dialogs.messages.join("|").toStdString();
    const std::string saved = file(name);
    const LineDiff diff = diffLines(original, saved);
    const std::string removed = joined(diff.removed), added = joined(diff.added);
    // The edited translations, and the deleted entry whole.
    EXPECT_NE(removed.find("anguilla"), std::string::npos) << removed;
    EXPECT_NE(removed.find("figura"), std::string::npos);
    EXPECT_NE(removed.find("<orth>Abart</orth>"), std::string::npos);
    EXPECT_NE(removed.find("specie"), std::string::npos);
    EXPECT_EQ(removed.find("Abakus"), std::string::npos) << "an untouched entry stays as it is";
    EXPECT_NE(added.find("anguille"), std::string::npos) << added;
    EXPECT_NE(added.find("ritratto"), std::string::npos);
    EXPECT_EQ(added.find("Abakus"), std::string::npos);
    EXPECT_EQ(saved.find("<orth>Abart</orth>"), std::string::npos);
    // The new entry follows the last one, in the file's layout.
    const size_t at = saved.find("xml:id=\"abc_001\"");
    ASSERT_NE(at, std::string::npos) << saved;
    const size_t entryStart = saved.rfind('\n', at) + 1;
    const size_t entryEnd = saved.find("</entry>", at) + std::string("</entry>").size();
    const std::string entry = saved.substr(entryStart, entryEnd - entryStart);
    if (std::string(layout.name) == "oneline") {
      EXPECT_EQ(entry.find('\n'), std::string::npos) << entry;
      EXPECT_EQ(entry.rfind("         <entry ", 0), 0u) << entry;
    } else {
      const std::string step = std::string(layout.name) == "two" ? "  " : "   ";
      const std::string depth = std::string(layout.name) == "two" ? "      " : "         ";
      EXPECT_EQ(entry.rfind(depth + "<entry ", 0), 0u) << entry;
      EXPECT_NE(entry.find("\n" + depth + step + "<form type=\"lemma\">\n" + depth + step + step + "<orth "),
                std::string::npos)
          << entry;
      EXPECT_NE(entry.find("\n" + depth + "</entry>"), std::string::npos) << entry;
      // The added sense stands as the entry's other sense.
      EXPECT_NE(saved.find("\n" + depth + step + "<sense>\n" + depth + step + step + "<cit type=\"trans\">\n" + depth +
                           step + step + step + "<quote>ritratto</quote>"),
                std::string::npos)
          << saved;
    }
    EXPECT_EQ(saved.substr(0, saved.find("<text>")), original.substr(0, original.find("<text>")))
        << "the header keeps every byte";
  }
}

TEST_F(DictWriteBack, IdentifiersChangeOnlyTheEntriesStartTags) {
  for (const Layout& layout : KLayouts) {
    const std::string original = layout.shape(KDeuIta);
    const QString name = layout.name;
    TfrEditor* editor = openDictionary(original, name);
    dialogs.answerYes();
    query(editor, "lemma", "A");
    ASSERT_TRUE(editor->SaveStandaloneDict());
    const LineDiff diff = diffLines(original, file(name));
    ASSERT_EQ(diff.removed.size(), 4u) << joined(diff.removed) << joined(diff.added);
    ASSERT_EQ(diff.added.size(), 4u);
    const char* ids[] = {"aal_001", "abakus_001", "abart_001", "abbild_001"};
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(diff.added[i], R_("<entry>", "<entry xml:id=\"" + std::string(ids[i]) + "\">", diff.removed[i]));
    EXPECT_EQ(status(editor), "4 entries got an identifier; save the dictionary to keep them.");
  }
}

TEST_F(DictWriteBack, TheRealGermanItalianDictionaryChangesInTheEditedLineAlone) {
  QFile real(gs::test::SharedDataDir() + "/tei/deu-ita.tei");
  if (!real.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no shared TEI data";
  const std::string original = real.readAll().toStdString();
  TfrEditor* editor = openDictionary(original, "deu-ita");
  load(editor, "Abakus");
  edit(editor, "<quote>pallottoliere</quote>", "<quote>pallottoliera</quote>");
  editor->btNextDictRecord->click();
  ASSERT_TRUE(editor->SaveStandaloneDict());
  const LineDiff diff = diffLines(original, file("deu-ita"));
  EXPECT_EQ(diff.removed, std::vector<std::string>{"                  <quote>pallottoliere</quote>"});
  EXPECT_EQ(diff.added, std::vector<std::string>{"                  <quote>pallottoliera</quote>"});
}

// The first sequence: the same profile opened twice, both windows edit.
TEST_F(DictWriteBack, TheSameProfileOpenedAgainSharesTheDictionary) {
  TfrEditor* first = openDictionary(KDeuIta, "lex");
  const QString profile = programPath("docs/lex_xprofile.xml");
  // No: the window that holds it comes forward, no second window.
  dialogs.answerNo();
  Form1->OpenFileFromFN(profile.toStdString(), std::string(), std::string());
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_EQ(dialogs.questions[0], "This document is already open.\r\n    Do you want to continue?");
  EXPECT_EQ(Form1->EditorNumber(), 1);
  // Yes: a second window on the same document.
  dialogs.answerYes();
  const int slot = Form1->FindFreeEditor();
  Form1->OpenFileFromFN(profile.toStdString(), std::string(), std::string());
  TfrEditor* second = Form1->EditorForm(slot);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->SelectDictEditor_Standalone(), first);
  // Through the recent files too, no second copy of the file is read.
  Form1->OpenEditor(profile.toStdString(), "", "", "", nullptr);
  EXPECT_EQ(Form1->EditorNumber(), 2);

  load(second, "Aal");
  edit(second, "anguilla", "anguille");
  second->btNextDictRecord->click();
  load(first, "Abbild");
  edit(first, "figura", "immagine");
  first->btNextDictRecord->click();
  ASSERT_TRUE(first->SaveStandaloneDict());
  // Both windows' edits are in the file, and closing the second asks
  // nothing and writes nothing over it.
  const QStringList asked = dialogs.questions;
  bool canClose = true;
  second->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(dialogs.questions, asked);
  const std::string saved = file("lex");
  EXPECT_NE(saved.find("<quote>anguille</quote>"), std::string::npos);
  EXPECT_NE(saved.find("<quote>immagine</quote>"), std::string::npos);
}

// The second sequence: a file changed on disk since it was read is not
// written over unasked, whichever save writes it.
TEST_F(DictWriteBack, ASaveAsksBeforeWritingOverAFileChangedOnDisk) {
  struct Road {
    const char* name;
    std::function<QString()> open;  // opens the window; the file it holds
    std::function<void()> edit;     // a change in the window
    std::function<void()> save;
  };
  TfrEditor* window = nullptr;
  const Road roads[] = {
      {"dictionary",
       [&] {
         window = openDictionary(KDeuIta, "dict");
         return programPath("docs/dict.xml");
       },
       [&] {
         load(window, "Aal");
         edit(window, "anguilla", "anguille");
         window->btNextDictRecord->click();
       },
       [&] { window->SaveStandaloneDict(); }},
      {"profile",
       [&] {
         window = openDictionary(KDeuIta, "prof");
         return programPath("docs/prof_xprofile.xml");
       },
       [&] { window->smDictProfile->SetText(window->smDictProfile->Text() + "<!-- checked -->\n"); },
       [&] { window->Button32->click(); }},
      {"document",
       [&] {
         const QString path = writeDoc("page.xml", "<TEI>\n  <p>eins</p>\n</TEI>\n");
         window = openFile(path);
         return path;
       },
       [&] { window->GetEditor(0)->SetSelText("<!-- zwei -->"); },
       [&] { window->saveDocument(std::string()); }},
  };
  for (const Road& road : roads) {
    const QString path = road.open();
    ASSERT_NE(window, nullptr) << road.name;
    // Another program writes the file.
    const QByteArray outside = gs::test::ReadFile(path).replace("</TEI>", "<!-- outside --></TEI>");
    writeProgramFile(QDir(programPath("")).relativeFilePath(path), outside);
    road.edit();
    dialogs.messages.clear();
    dialogs.questions.clear();
    dialogs.answerNo();
    road.save();
    ASSERT_EQ(dialogs.questions.size(), 1) << road.name;
    EXPECT_TRUE(dialogs.questions[0].contains("has been changed on disk since it was read")) << road.name;
    EXPECT_TRUE(dialogs.questions[0].contains(path)) << road.name;
    EXPECT_EQ(gs::test::ReadFile(path), outside) << road.name << ": No writes nothing";
    // Yes writes; the next save finds the file as written and asks nothing.
    dialogs.answerYes();
    road.save();
    EXPECT_EQ(dialogs.questions.size(), 2) << road.name;
    EXPECT_EQ(gs::test::ReadFile(path).indexOf("outside"), -1) << road.name;
    road.save();
    EXPECT_EQ(dialogs.questions.size(), 2) << road.name;
    // The same bytes under a new time are no change.
    const QByteArray same = gs::test::ReadFile(path);
    writeProgramFile(QDir(programPath("")).relativeFilePath(path), same);
    road.save();
    EXPECT_EQ(dialogs.questions.size(), 2) << road.name;
    // Other bytes of the same size under a new time are a change.
    QByteArray sameSize = gs::test::ReadFile(path);
    sameSize[sameSize.size() - 1] = ' ';
    writeProgramFile(QDir(programPath("")).relativeFilePath(path), sameSize);
    dialogs.answerNo();
    road.save();
    EXPECT_EQ(dialogs.questions.size(), 3) << road.name;
    EXPECT_EQ(gs::test::ReadFile(path), sameSize) << road.name;
  }
}

TEST_F(DictWriteBack, GivingIdentifiersShowsProgressAndStops) {
  std::string entries;
  for (int i = 0; i < 2500; ++i)
    entries += "         <entry>\n            <form>\n               <orth>w" + std::to_string(i) +
               "</orth>\n            </form>\n         </entry>\n";
  const std::string big = R_("         <entry>\n            <form>\n               <orth>Aal</orth>", entries +
                             "         <entry>\n            <form>\n               <orth>Aal</orth>", KDeuIta);
  TfrEditor* editor = openDictionary(big, "big");
  // The progress shows before the first entry; its Stop ends the work.
  QString shownLabel;
  const EventWatch watch(QEvent::Show, [&](QObject* object) {
    auto* progress = qobject_cast<QProgressDialog*>(object);
    if (!progress) return;
    shownLabel = progress->labelText();
    for (QPushButton* button : progress->findChildren<QPushButton*>())
      if (button->text() == "Stop" && button->isVisibleTo(progress)) button->click();
  });
  dialogs.answerYes();
  query(editor, "lemma", "w1");
  EXPECT_EQ(shownLabel, "Giving the entries identifiers ...");
  EXPECT_EQ(status(editor), "Stopped: 0 of 2504 entries got an identifier; save the dictionary to keep them.");
  EXPECT_EQ(editor->SelectDictDOM().selectNodes("//tei:entry[@xml:id]").length(), 0);
}

TEST_F(DictWriteBack, LeftOutCharactersAreNamedOnlyWhenThereAreAny) {
  // A zero-width no-break space shows nothing: it is named by its code.
  const std::string odd = R_("<orth>Abbild</orth>", "<orth>Ab\xEF\xBB\xBF" "bild\xE2\xB8\xAE</orth>", KDeuIta);
  TfrEditor* editor = openDictionary(odd, "odd");
  dialogs.answerYes();
  query(editor, "lemma", "A");
  EXPECT_EQ(status(editor), QString::fromUtf8("4 entries got an identifier; save the dictionary to keep them. "
                                              "Left out of them: U+FEFF \xE2\xB8\xAE"));
  EXPECT_EQ(gs::dict::ShownCharacters(QString::fromUtf8("a\tb\xE2\x80\x8B" "a")), "a U+0009 b U+200B");
}

TEST(DictIdentifiers, EveryLetterOfTheHeadwordStays) {
  const gs::XmlDocument doc = X_CreateDoc_TX(
      "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><form><orth>\xC3\xBE\xC3\xBA" "fa</orth></form></entry>", true);
  QString dropped;
  EXPECT_EQ(gs::dict::EntryIdOf(doc.documentElement(), "tei:form/tei:orth", 1, 3, "IE.{id}", &dropped),
            "IE.\xC3\xBE" "ufa_001");
  EXPECT_TRUE(dropped.isEmpty()) << dropped.toStdString();
}

TEST_F(DictWriteBack, TheQueryBoxIsNotReadyWhileTheDictionaryIsRead) {
  // Each change of the box's state, with what the line below it says then.
  std::vector<std::pair<bool, QString>> states;
  const EventWatch watch(QEvent::EnabledChange, [&](QObject* object) {
    auto* box = qobject_cast<QWidget*>(object);
    auto* editor = box ? qobject_cast<TfrEditor*>(box->window()) : nullptr;
    if (!editor || box != editor->smDictQuery) return;
    states.emplace_back(box->isEnabled(), editor->sbDictItem->Panel(1)->text());
  });
  TfrEditor* editor = openDictionary(KDeuIta, "lex");
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states[0], std::make_pair(false, QString("Reading ...")));
  EXPECT_EQ(states.back(), std::make_pair(true, QString()));
  EXPECT_TRUE(editor->smDictQuery->isEnabled());
}
