// Typing support of the editor pages: the language whose translation keys
// apply at the caret.
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_xmltext.h"
#include "uniteditor.h"

std::string TfrEditor::DetermineLang(const TSynEdit* Page, const std::string& LangCommand) const {
  if (LangCommand != "(xml:lang)") return LangCommand;
  if (!Page) return std::string();
  const std::string path = GetXPath_(Page->Text(), Page->CaretX() - 1, Page->CaretY() - 1, true);
  // The last step that carries xml:lang is the innermost element with it.
  const int at = RightPos("@xml:lang=", path);
  if (at == 0) return std::string();
  std::string lang = ExtractStrBetween(path.substr(at - 1, path.size() - at), "xml:lang=\"", "\"", false);
  // In a dictionary only the written forms carry a language for typing.
  if (DocType >= 0 && DocType <= 2) {
    const std::string last = GetLastXPathElement(path);
    if (last != "orth" && last != "gram" && last != "quote" && last != "usg") lang.clear();
  }
  return lang;
}
