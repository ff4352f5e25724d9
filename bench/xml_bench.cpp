// xml_bench load FILE: X_LoadDoc (parse, drop whitespace-only text,
// serialise) and the text written to standard output.
// xml_bench count FILE XPATH: the number of nodes XPATH selects with the
// tei prefix bound.
#include <cstdio>
#include <cstring>
#include <string>

#include "lz_xml.h"

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "load") == 0) {
    const std::string text = X_LoadDoc(argv[2]);
    if (text.empty()) return 1;
    fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (argc == 4 && strcmp(argv[1], "count") == 0) {
    const gs::XmlDocument doc = X_CreateDoc();
    doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
    if (!doc.load(argv[2])) return 1;
    printf("%d\n", doc.selectNodes(argv[3]).length());
    return 0;
  }
  fprintf(stderr, "usage: xml_bench load FILE | xml_bench count FILE XPATH\n");
  return 2;
}
