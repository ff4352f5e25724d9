/*
 * Builds a per-language character substitution table from its source lines and applies it to each
 * typed character. SmCreateKeyList must run first. It fills TranslationKeys with key strings, each
 * owning a tListItem with the replacement in S1 and the language in S2. Syn_StandardKeyPress then
 * searches that list linearly through Mtch_, first for the typed character alone and then for the
 * character before the caret followed by it. Both lists own their items, so refilling frees the
 * old ones first.
 */
#include "lz_keys_translation.h"

#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_statusbar.h"

namespace {

// Index of the first entry whose key and language equal Key and Lang
// exactly, -1 when none.
int Mtch_(const TStringList* keys, const std::string& key, const std::string& lang) {
  // The scan runs in table order, so when a key appears twice for the same language, the earlier
  // line wins.
  for (int i = 0; i < keys->Count(); ++i) {
    const tListItem* item = keys->Item(i);
    if (item && keys->Strings(i) == key && item->S2 == lang) return i;
  }
  return -1;
}

// Counts code points, not UTF-16 units, so a character outside the Basic Multilingual Plane counts
// as one although it takes two units.
int characterCount(const QString& s) { return static_cast<int>(s.toUcs4().size()); }

void clearWithItems(TStringList* list) {
  for (int i = 0; i < list->Count(); ++i) delete list->Item(i);
  list->Clear();
}

}  // namespace

void SmCreateKeyList(TStringList* TranslationKeys, TStringList* Langs, const TStringList& SourceLines,
                     TStatusBar* StatusBar) {
  clearWithItems(TranslationKeys);
  clearWithItems(Langs);
  Langs->Add("-");
  std::string language;
  for (int i = 0; i < SourceLines.Count(); ++i) {
    const std::string line = gs::TrimBlanks(SourceLines[i]);
    if (SSOS("//xml:lang", line, false)) {
      // Takes everything after the first '='; with no '=' the language becomes empty. For example
      // "//xml:lang=fa" gives "fa".
      language = line.substr(line.find('=') == std::string::npos ? line.size() : line.find('=') + 1);
      Langs->Add(language);
      continue;
    }
    // This test comes after the language test because language lines also start with "//".
    if (line.empty() || line.rfind("//", 0) == 0 || line[0] == '<') continue;
    std::string rest = line;
    const std::string key = gs::TrimBlanks(StringBefore(rest, "=", true));
    const std::string replacement = gs::TrimBlanks(StringBefore(rest, "//", false));
    TranslationKeys->AddObject(key, new tListItem(replacement, language, ""));
  }
  Langs->Add("(xml:lang)");
  if (StatusBar) SetText(StatusBar->Panel(0), QString::number(TranslationKeys->Count()) + " keys loaded");
}

void Syn_StandardKeyPress(TSynEdit* Pane, const std::string& Lang, QString& Key, const TStringList* TranslationKeys) {
  if (!Pane || !TranslationKeys || Key.isEmpty()) return;
  int entry = Mtch_(TranslationKeys, Key.toStdString(), Lang);
  QString before;
  // The two-character key is tried only when the typed character alone has no entry and nothing is
  // selected; CaretX and CaretY are 1-based, hence the minus one.
  if (entry < 0 && !Pane->SelAvail()) {
    const QString line = Pane->Lines().WideStrings(Pane->CaretY() - 1);
    const int col = std::min(Pane->CaretX() - 1, static_cast<int>(line.size()));
    if (col > 0) {
      // A surrogate pair before the caret is taken whole, so a two-unit character can be the first
      // half of a key.
      const bool pair = col > 1 && line.at(col - 1).isLowSurrogate() && line.at(col - 2).isHighSurrogate();
      before = line.mid(col - (pair ? 2 : 1), pair ? 2 : 1);
      entry = Mtch_(TranslationKeys, (before + Key).toStdString(), Lang);
      if (entry < 0) before.clear();
    }
  }
  if (entry < 0) return;
  const QString replacement = QString::fromStdString(TranslationKeys->Item(entry)->S1);
  const int length = characterCount(replacement);
  // An empty replacement, or one longer than two characters, is ignored and the typed key goes in
  // unchanged.
  if (length < 1 || length > 2) return;
  Pane->BeginUndoBlock();
  if (!before.isEmpty()) {
    const int caret = Pane->RowColToCharPos(Pane->CaretXY());
    // Selecting the earlier character lets SetWideSelText replace it together with the typed one.
    // For example, "a" before the caret and "_" typed gives the selection caret-1..caret, replaced
    // by "ā". The undo block lets a single undo restore both.
    Pane->SetSelection(caret - static_cast<int>(before.size()), caret);
  }
  Pane->SetWideSelText(replacement);
  Pane->EndUndoBlock();
  // An empty Key tells the caller that the keystroke was consumed.
  Key.clear();
}
