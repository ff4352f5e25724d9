// Typing support of the editor window: the language that typed-key
// substitution uses at the caret.
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_xmltext.h"
#include "uniteditor.h"

std::string TfrEditor::DetermineLang(const TSynEdit* Pane, const std::string& LangCommand) const {
  if (LangCommand != "(xml:lang)") return LangCommand;
  if (!Pane) return {};
  const std::string path = GetXPath_(Pane->Text(), Pane->CaretX() - 1, Pane->CaretY() - 1, true);
  const int at = RightPos("@xml:lang=", path);
  if (at == 0) return {};
  // The innermost element on the path that carries xml:lang.
  const std::string tail = path.substr(static_cast<size_t>(at) - 1, path.size() - static_cast<size_t>(at));
  const std::string lang = ExtractStrBetween(tail, "xml:lang=\"", "\"", false);
  if (DocType >= 0 && DocType <= 2) {
    const std::string last = GetLastXPathElement(path);
    if (last != "orth" && last != "gram" && last != "quote" && last != "usg") return {};
  }
  return lang;
}
