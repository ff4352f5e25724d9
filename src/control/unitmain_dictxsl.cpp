// The entry stylesheets of dictionaries as the control window hands them
// to the editor windows.
#include "lz_strings.h"
#include "lz_xml.h"
#include "unitmain.h"

std::string TForm1::LoadDictXSL(const std::string& Fn) {
  // The file's own layout: the text is edited and saved again.
  return R_(" xml:space=\"preserve\"", "", X_LoadDoc(Fn, true));
}
