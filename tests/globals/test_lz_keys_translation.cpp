#include <QTest>
#include <gtest/gtest.h>

#include "lz_keys_translation.h"
#include "lz_sls.h"
#include "lz_synedit.h"
#include "lz_widgets_statusbar.h"

namespace {

TStringList sourceOf(const char* text) {
  TStringList lines;
  lines.SetText(text);
  return lines;
}

struct KeyTable {
  TStringList* keys = CreateStringList();
  TStringList* langs = CreateStringList();
  ~KeyTable() {
    DestroyStringList(keys);
    DestroyStringList(langs);
  }
};

const char* kTable =
    "<keys>\n"
    "x=\xC3\x97\n"                          // x -> ×, for no language
    "  //xml:lang=de\n"
    "a=\xC3\xA4\n"                          // a -> ä
    "s = \xC3\x9F  // sharp s, a=b in a comment\n"
    "o=\xC3\xB6\xC3\xB6\xC3\xB6\n"          // three characters: never used
    "// a comment line\n"
    "\n"
    "//XML:LANG=fa\n"
    "a_=\xC4\x81\n"                         // a_ -> ā
    "e_=\xF0\x9D\x94\xB8\n"                 // a character outside the BMP
    "q\n"
    "</keys>\n";

// Types text into the pane through the substitution, as its key-press
// handler does, and returns the pane's first line.
QString typeInto(TSynEdit& pane, const std::string& lang, const TStringList* keys, const QString& typed) {
  pane.OnKeyPress = [&](TSynEdit* p, QString& key) { Syn_StandardKeyPress(p, lang, key, keys); };
  QTest::keyClicks(&pane, typed);
  return pane.Lines().WideStrings(0);
}

}  // namespace

TEST(TranslationKeys, TableTextBecomesEntriesAndLanguages) {
  KeyTable table;
  TStatusBar bar(nullptr, "sb", 2);
  table.keys->AddObject("stale", new tListItem("", "", ""));
  SmCreateKeyList(table.keys, table.langs, sourceOf(kTable), &bar);
  ASSERT_EQ(table.keys->Count(), 7);
  EXPECT_EQ(bar.Panel(0)->text(), "7 keys loaded");
  EXPECT_EQ(table.langs->Text(), "-\r\nde\r\nfa\r\n(xml:lang)\r\n");
  struct Entry {
    std::string key, replacement, lang;
  } expected[] = {{"x", "\xC3\x97", ""},
                  {"a", "\xC3\xA4", "de"},
                  {"s", "\xC3\x9F", "de"},
                  {"o", "\xC3\xB6\xC3\xB6\xC3\xB6", "de"},
                  {"a_", "\xC4\x81", "fa"},
                  {"e_", "\xF0\x9D\x94\xB8", "fa"},
                  {"q", "", "fa"}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(table.keys->Strings(i), expected[i].key);
    EXPECT_EQ(table.keys->Item(i)->S1, expected[i].replacement) << expected[i].key;
    EXPECT_EQ(table.keys->Item(i)->S2, expected[i].lang) << expected[i].key;
  }
  // Only blanks and control characters are trimmed: a replacement that is
  // a no-break or thin space is a character to type like any other.
  SmCreateKeyList(table.keys, table.langs, sourceOf("_=\xC2\xA0\n\xE2\x80\x89=\xE2\x80\x89\t\n"), &bar);
  ASSERT_EQ(table.keys->Count(), 2);
  EXPECT_EQ(table.keys->Item(0)->S1, "\xC2\xA0");
  EXPECT_EQ(table.keys->Strings(1), "\xE2\x80\x89");
  EXPECT_EQ(table.keys->Item(1)->S1, "\xE2\x80\x89");

  SmCreateKeyList(table.keys, table.langs, TStringList(), &bar);
  EXPECT_EQ(bar.Panel(0)->text(), "0 keys loaded");
  EXPECT_EQ(table.langs->Text(), "-\r\n(xml:lang)\r\n");
}

TEST(TranslationKeys, TypedCharactersAreSubstitutedPerLanguage) {
  KeyTable table;
  SmCreateKeyList(table.keys, table.langs, sourceOf(kTable), nullptr);
  struct Case {
    std::string lang;
    QString start, typed, expected;
  } cases[] = {
      {"de", "", "bas", QString::fromUtf8("bäß")},
      {"fa", "", "ba", "ba"},
      {"fa", "", "ba_", QString::fromUtf8("bā")},
      {"fa", "", "_", "_"} /* at the start of a line only one-character keys */,
      {"fa", QString::fromUtf8("\u0628"), "e_x", QString::fromUtf8("\u0628\U0001D538x")},
      {"de", "", "o", "o"} /* a three-character replacement never substitutes */,
      {"", "", "x", QString::fromUtf8("×")} /* entries before any language line */,
      {"de", "", "x", "x"},
      {"fa", "", "q", "q"} /* an empty replacement never substitutes */,
      {"", "", "a", "a"},
  };
  for (const Case& c : cases) {
    TSynEdit pane;
    pane.SetWideText(c.start);
    pane.SetCaretXY(c.start.size() + 1, 1);
    EXPECT_EQ(typeInto(pane, c.lang, table.keys, c.typed), c.expected) << c.lang << " " << c.typed.toStdString();
  }
}

TEST(TranslationKeys, TwoCharacterKeysReplaceTheCharacterBeforeTheCaret) {
  KeyTable table;
  SmCreateKeyList(table.keys, table.langs, sourceOf("//xml:lang=fa\na_=\xC4\x81\n"), nullptr);
  TSynEdit pane;
  pane.SetWideText(QString::fromUtf8("سلام\r\nxa"));
  pane.SetCaretXY(3, 2);
  QString key = "_";
  Syn_StandardKeyPress(&pane, "fa", key, table.keys);
  EXPECT_TRUE(key.isEmpty()) << "the pane inserts nothing itself";
  EXPECT_EQ(pane.Lines().WideStrings(1), QString::fromUtf8("xā"));
  EXPECT_EQ(pane.CaretXY(), QPoint(3, 2)) << "the caret stands after the replacement";
  pane.undo();
  EXPECT_EQ(pane.Lines().WideStrings(1), "xa") << "one undo step";
}
