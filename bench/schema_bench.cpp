// schema_bench XSD [SemicolonAllowed 0|1]: in a fresh process, loads the
// schema as the control window does (LoadSchemaFile), then asks, for every
// element the schema declares, for its permissible child elements and
// attributes, as the editor does while the user types. Prints
// "<seconds per element> <seconds of the first element> <elements>
// <seconds of the load and every element>": the average includes building
// the schema's index on the first question; the first element's time,
// the schema's load included, is what the user waits for once.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lz_start.h"
#include "lz_xml.h"
#include "schema_guidance.h"

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  if (argc < 2) {
    fprintf(stderr, "usage: schema_bench XSD [0|1]\n");
    return 2;
  }
  const bool colons = argc < 3 || std::string(argv[2]) != "0";
  const auto load = std::chrono::steady_clock::now();
  const gs::XmlDocument schema = X_CreateDoc();
  if (!gs::LoadSchemaFile(schema, argv[1], colons)) {
    fprintf(stderr, "schema_bench: %s does not parse\n", argv[1]);
    return 1;
  }
  const double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - load).count();
  std::vector<std::string> names;
  for (const gs::XmlNode& name : schema.selectNodes("//xs:element/@name")) names.push_back(name.nodeValue());
  if (names.empty()) return 1;

  gs::SchemaGuideCache guides;
  size_t total = 0;
  double first = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& name : names) {
    const gs::SchemaGuide* guide = guides.For(schema);
    total += guide->PermissibleElements(name).size() + guide->PermissibleAttributes(name).size();
    if (first == 0) first = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (total == 0) return 1;
  printf("%.9f %.9f %zu %.6f\n", seconds / names.size(), loadSeconds + first, names.size(), loadSeconds + seconds);
  return 0;
}
