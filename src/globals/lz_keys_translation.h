// Typed-key substitution: a table that maps a typed character, or the
// character before the caret followed by the typed one, to one or two
// other characters, separately for each language.
//
// Table text, one entry a line (lines are trimmed):
//   //xml:lang=fa        switches the language of the lines that follow
//   a_=ā // comment      key "a_", replacement "ā"
// Empty lines, other "//" lines and lines that begin with "<" are skipped.
#pragma once

#include <QString>
#include <string>

class TStringList;
class TStatusBar;
class TSynEdit;

// Empties both lists (freeing the entries' items) and fills them from
// SourceLines: TranslationKeys gets each key with a tListItem whose S1 is
// the replacement and S2 the language; Langs gets "-", every language line's
// language in order, then "(xml:lang)". Panel 0 of StatusBar (when given)
// shows the number of entries + " keys loaded".
void SmCreateKeyList(TStringList* TranslationKeys, TStringList* Langs, const TStringList& SourceLines,
                     TStatusBar* StatusBar);
// Called with each typed character before the pane inserts it. When an
// entry of language Lang matches the character (or the character before
// the caret on its line followed by it) and its replacement has one or two
// characters, the replacement goes in (in place of that earlier character
// for a two-character key) and Key is emptied so the pane inserts nothing.
void Syn_StandardKeyPress(TSynEdit* Pane, const std::string& Lang, QString& Key, const TStringList* TranslationKeys);
