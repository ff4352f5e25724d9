// Attribute-value lists and the TEI-options command: at an attribute value
// the rules of the attribute-assignment pane choose the value lists the
// suggestion window shows; in a tag it offers the tag's attributes,
// elsewhere the elements allowed at the caret.
#include <QLineEdit>

#include "attribute_lists.h"
#include "lz_files.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_xmltext.h"
#include "uniteditor.h"
#include "unitsuggest.h"

void TfrEditor::FindMatchingList(const std::string& Tag, const std::string& Ele, const std::string& AttrName,
                                 const std::string& AttrValue, const std::string& BasePath, TfrEditor* Fr) {
  const std::vector<gs::AttributeListCall> calls =
      gs::MatchingAttributeLists(smAttributeValues->Text(), Tag, Ele, AttrName, AttrValue, BasePath);
  if (calls.empty()) {
    MessBox("No matching list found");
    return;
  }
  if (!frSuggest) return;
  // Each list is shown in turn; the last one stays.
  for (const gs::AttributeListCall& call : calls) {
    const std::string xml = call.file == TfrSuggest::KSelf && Fr ? Fr->GetFullText(false) : std::string();
    frSuggest->ShowSuggestList(call.file, xml, call.displayList, call.value, call.alternate, call.explanation,
                               call.prefix, call.ensureHash, AttrValue);
  }
}

void TfrEditor::ShowTEIOptions(TSynEdit* Page) {
  if (!Page) return;
  const std::string line = Page->LineText();
  const int column = Page->CaretX() - 1;
  std::string tag, ele, name, value;
  if (column >= 1 && IsInAttributeValue_(line, column, tag, ele, name, value)) {
    FindMatchingList(tag, ele, name, value, ExtractFileDirectory_(edXMLFN->text().toStdString()), this);
    if (frSuggest) frSuggest->TargetForm = this;
    if (name == "ana") ShowSuggestionsForm(Page, 2);
    return;
  }
  ShowSuggestionsForm(Page, column >= 1 && IsInTag(line, column) ? 0 : 1);
}
