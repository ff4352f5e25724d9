// xml_bench load FILE: X_LoadDoc (parse, drop whitespace-only text,
// serialise) and the text written to standard output.
// xml_bench count FILE XPATH: the number of nodes XPATH selects with the
// tei prefix bound.
// xml_bench check FILE: reads the file's text and checks it for
// well-formedness without building a tree, as the editor does on open.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "lz_start.h"
#include "lz_xml.h"

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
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
  if (argc == 3 && strcmp(argv[1], "check") == 0) {
    std::ifstream in(argv[2], std::ios::binary | std::ios::ate);
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const gs::XmlParseError pe = gs::CheckWellFormedText(text);
    if (pe.errorCode == 0) return 0;
    fprintf(stderr, "%d:%d %s\n", pe.line, pe.linepos, pe.reason.c_str());
    return 1;
  }
  fprintf(stderr, "usage: xml_bench load FILE | xml_bench count FILE XPATH | xml_bench check FILE\n");
  return 2;
}
