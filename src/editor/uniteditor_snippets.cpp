// Snippet collections of the editor window: a snippet by its key.
#include "lz_strings.h"
#include "lz_xml.h"
#include "uniteditor.h"

// Strips '#' from the ID and wraps the text in one root element so several top-level snippets
// parse as one document.
std::string TfrEditor::TemplateFromID(const std::string& XML, const std::string& ID) {
  const std::string key = R_("#", "", ID);
  const gs::XmlDocument doc = X_CreateDoc_TX("<_>" + XML + "</_>", true);
  if (!X_IsLoaded(doc)) return {};
  // The XPath literal takes the quote the key lacks: a key containing " is quoted with '.
  const char quote = key.find('"') == std::string::npos ? '"' : '\'';
  const gs::XmlNode node = doc.selectSingleNode(std::string("//node()[@pn=") + quote + key + quote + "]");
  if (node.isNull()) return {};
  std::string result = node.xml();
  // The label attributes pn and pname are cut from the returned markup.
  for (const char* name : {"pn", "pname"}) {
    const std::string attribute = std::string(" ") + name + "=\"";
    const std::string value = ExtractStrBetween(result, attribute, "\"", false);
    if (result.find(attribute) != std::string::npos) result = R_(attribute + value + "\"", "", result);
  }
  return result;
}
