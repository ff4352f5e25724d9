// The entry stylesheets of dictionaries as the control window hands them
// to the editor windows.
#include "lz_strings.h"
#include "lz_xml.h"
#include "unitmain.h"

std::string TForm1::LoadDictXSL(const std::string& Fn) {
  // The file's own layout: the text is edited and saved again.
  return R_(" xml:space=\"preserve\"", "", X_LoadDoc(Fn, true));
}

bool TForm1::SaveDictXSL(const std::string& XSL, const std::string& Fn) {
  // Entry stylesheets keep their whitespace when they are read again.
  std::string text = XSL;
  const size_t at = text.find("<xsl:stylesheet");
  if (at != std::string::npos) {
    const size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const size_t lineEnd = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(lineStart, lineEnd - lineStart);
    if (line.find("xml:space=\"preserve\"") == std::string::npos) {
      line = R_("version=\"1.0\"", "xml:space=\"preserve\" version=\"1.0\"", line);
      text.replace(lineStart, lineEnd - lineStart, line);
    }
  }
  return X_SaveDoc(text, Fn, true);
}
