// Dictionary profiles as text, without a window: reading the settings and
// the four text blocks of a profile in its TEI form, and writing them back
// (compiling) into the TEI form or the older element form.
//
// TEI form: a setting is //tei:f[@name="NAME"] with its value in the
// tei:string child (maxUnderscoresInID: tei:numeric/@value; browserEditing:
// tei:binary/@value, "true" switching the entry form on); a block is
// //tei:div[@type="NAME"]/node()[local-name()="egXML"], whose content is
// the text of one side editor.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gs::dict {

// The blocks in the order a compile writes them.
inline const char* const KProfileBlocks[] = {"dictSnippets", "shortCuts", "entryTemplates", "queryTemplates"};

struct TeiProfileReading {
  // False when the text did not parse: every setting and block reads empty.
  bool parsed = false;
  // Setting name -> value; a missing setting is absent (reads empty).
  std::map<std::string, std::string> features;
  // Block type -> the block's XML with its frame taken off; a missing block
  // is absent.
  std::map<std::string, std::string> blocks;
  std::string feature(const std::string& name) const;
  std::string block(const std::string& type) const;
};

TeiProfileReading ReadTeiProfile(const std::string& Text);

// The dictionary file a profile at ProfilePath names in dictFileName: the
// name itself when a file of that path exists, else the name joined to the
// profile's folder.
std::string DictFileOfProfile(const std::string& ProfilePath, const std::string& DictFileName);
// The local dictionary file that the profile file at ProfilePath names;
// empty for a profile of a remote dictionary or one that cannot be read.
std::string LocalDictFileOfProfileFile(const std::string& ProfilePath);

// Writes each block text (framed) in place of its block's egXML element and
// each setting value into its feature, both only where the profile has
// them, and gives the profile's XML in Out. False when the profile does not
// parse (Problem empty), when a block does not parse once framed (Problem
// names it, with the parser's reason) or when a setting's value holds a
// control character or a byte that is not UTF-8 (Problem names the
// setting); Out is then untouched.
bool CompileTeiProfile(const std::string& Text, const std::vector<std::pair<std::string, std::string>>& Blocks,
                       const std::vector<std::pair<std::string, std::string>>& Features, std::string& Out,
                       std::string& Problem);

// One element of the older form and the XML it is replaced by.
struct ElementReplacement {
  std::string name;
  std::string xml;
};
// The replacement of a plain setting: <NAME>value</NAME>, the value
// trimmed and escaped.
ElementReplacement ElementSetting(const std::string& Name, const std::string& Value);

// Sets the root's "when" to When and replaces each element //NAME the
// profile has by its replacement. False when the profile does not parse
// (Problem empty) or a replacement does not (Problem names it).
bool CompileElementProfile(const std::string& Text, const std::vector<ElementReplacement>& Replacements,
                           const std::string& When, std::string& Out, std::string& Problem);

// The query template whose label equals Label exactly in the text of
// queryTemplate elements: its text trimmed, line feeds removed. Empty when
// there is none or the text does not parse.
std::string QueryTemplateText(const std::string& Templates, const std::string& Label);
// The label attributes of a template text, in order.
std::vector<std::string> QueryTemplateLabels(const std::string& Templates);
// The names of the entry and cit templates that carry a name attribute.
std::vector<std::string> EntryTemplateNames(const std::string& Templates);

}  // namespace gs::dict
