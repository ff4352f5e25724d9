/*
 * Profiles are read into plain values and written back with edited values. ReadTeiProfile turns a
 * TEI profile into its features (the value of each tei:f) and its blocks (the egXML of each div
 * type in KProfileBlocks, with the frame removed by RemoveFrame). CompileTeiProfile puts edited
 * blocks back into the same profile text, framed anew by CregFrame, and sets feature values in
 * place. CompileElementProfile replaces whole elements of a non-TEI profile and stamps its root's
 * when attribute. The template helpers read lists of queryTemplate or entry elements by wrapping
 * them in one root. Every parse keeps whitespace, so untouched parts are written back with the
 * layout they were read with.
 */
#include "dict_profile.h"

#include <QList>
#include <QStringDecoder>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "unitdictfuncs.h"

// The frame of the text of a side editor in a profile block.
namespace {
const char* const KExamplesNamespace = "http://www.tei-c.org/ns/Examples";
}  // namespace

std::string RemoveFrame(const std::string& S) {
  // Only a start tag with exactly these attributes, in this order, is removed. For example,
  // `<egXML xmlns="…" xml:space="preserve">\r\n<a/>\r\n</egXML>` leaves `\r\n<a/>\r\n`, while any
  // end tag of that name goes.
  const std::string declaration = std::string("<egXML xmlns=\"") + KExamplesNamespace + "\"";
  std::string out = S;
  for (const std::string& tail : {std::string(" xml:space=\"preserve\">"), std::string(">"),
                                  std::string(" xml:space=\"preserve\"/>"), std::string("/>")})
    out = R_(declaration + tail, "", out);
  return R_("</egXML>", "", out);
}

// The text is trimmed and put on lines of its own between the tags, so "  <a/> " becomes the start
// tag, CRLF, "<a/>", CRLF and "</egXML>".
std::string CregFrame(const std::string& S) {
  return std::string("<egXML xmlns=\"") + KExamplesNamespace + "\" xml:space=\"preserve\">\r\n" +
         gs::TrimBlanks(S) + "\r\n</egXML>";
}

namespace gs::dict {

namespace {

// A profile document as the profile pane shows it: whitespace kept, the
// tei prefix bound.
XmlDocument parseProfile(const std::string& text, bool bindTei) {
  XmlDocument doc = XmlDocument::create();
  // Kept whitespace lets doc.xml() give back untouched parts of the profile with their own layout.
  doc.setPreserveWhiteSpace(true);
  // Binding the prefix lets the tei: paths in featurePath and blockPath select nodes.
  if (bindTei) doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  doc.loadXML(text);
  return doc;
}

bool hasRoot(const XmlDocument& doc) { return X_IsLoaded(doc) && !doc.documentElement().isNull(); }

std::string featurePath(const std::string& name) { return "//tei:f[@name=\"" + name + "\"]"; }

std::string blockPath(const std::string& type) {
  // local-name() matches the egXML element whatever its prefix or namespace.
  return "//tei:div[@type=\"" + type + "\"]/node()[local-name()=\"egXML\"]";
}

// Whether Value can stand in XML as it is: UTF-8 throughout, without the
// characters XML has no place for (control characters other than tab,
// line feed and carriage return; U+FFFE and U+FFFF). A value pasted with
// such a character would be written into a profile no parser reads.
bool fitsInXml(const std::string& Value) {
  // A stateless decoder judges Value as one whole. hasError then catches a byte sequence that is
  // not UTF-8 anywhere in it, a cut-off one at the end included.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(QByteArrayView(Value.data(), static_cast<qsizetype>(Value.size())));
  if (utf8.hasError()) return false;
  // For example, "a\x01" fails on U+0001, while a tab or an "é" in UTF-8 passes.
  for (const char32_t c : text.toUcs4())
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) return false;
  return true;
}

std::string parseProblem(const XmlParseError& error) {
  // For example, "reason (3,14)": the reason, then line and position.
  return error.reason + " (" + std::to_string(error.line) + "," + std::to_string(error.linepos) + ")";
}

// Text wrapped in one element "_" so that a list of elements parses.
XmlDocument wrapped(const std::string& text) {
  XmlDocument doc = X_CreateDoc_TX("<_>" + text + "</_>", true);
  return doc;
}

}  // namespace

// An absent feature and an empty one both give "".
std::string TeiProfileReading::feature(const std::string& name) const {
  const auto found = features.find(name);
  return found == features.end() ? std::string() : found->second;
}

std::string TeiProfileReading::block(const std::string& type) const {
  const auto found = blocks.find(type);
  return found == blocks.end() ? std::string() : found->second;
}

std::string DictFileOfProfile(const std::string& ProfilePath, const std::string& DictFileName) {
  // A name that exists as given, absolute or from the working directory, is used as is; otherwise
  // it is taken beside the profile.
  if (FileExists_(DictFileName)) return DictFileName;
  return MkPath({ExtractFileDirectory_(ProfilePath), DictFileName});
}

std::string LocalDictFileOfProfileFile(const std::string& ProfilePath) {
  std::string text, error;
  DocumentFormat format;
  if (!ReadDocumentText(ProfilePath, true, text, format, error)) return {};
  const TeiProfileReading profile = ReadTeiProfile(text);
  // Only a profile of type localTEIDict that names a file gives a path; a profile that cannot be
  // read gives "".
  if (profile.feature("dictType") != "localTEIDict" || NotStrExists(profile.feature("dictFileName"))) return {};
  return DictFileOfProfile(ProfilePath, profile.feature("dictFileName"));
}

TeiProfileReading ReadTeiProfile(const std::string& Text) {
  TeiProfileReading reading;
  const XmlDocument doc = parseProfile(Text, true);
  if (!hasRoot(doc)) return reading;
  reading.parsed = true;
  for (const XmlNode& f : doc.selectNodes("//tei:f[@name]")) {
    const std::string name = f.getAttribute("name");
    if (reading.features.count(name)) continue;  // the first feature of a name counts
    const XmlNode value = f.selectSingleNode(name == "maxUnderscoresInID" ? "tei:numeric/@value"
                                             : name == "browserEditing" ? "tei:binary/@value"
                                                                        : "tei:string");
    reading.features[name] = value.isNull() ? std::string() : value.text();
  }
  for (const char* type : KProfileBlocks) {
    const XmlNode block = doc.selectSingleNode(blockPath(type));
    // Only the first egXML of each div type is read.
    if (!block.isNull()) reading.blocks[type] = RemoveFrame(block.xml());
  }
  return reading;
}

bool CompileTeiProfile(const std::string& Text, const std::vector<std::pair<std::string, std::string>>& Blocks,
                       const std::vector<std::pair<std::string, std::string>>& Features, std::string& Out,
                       std::string& Problem) {
  Problem.clear();
  const XmlDocument doc = parseProfile(Text, true);
  if (!hasRoot(doc)) return false;
  // A block whose div the profile lacks is skipped without a problem.
  for (const auto& [type, text] : Blocks) {
    const XmlNode block = doc.selectSingleNode(blockPath(type));
    if (block.isNull()) continue;
    const XmlDocument framed = X_CreateDoc_TX(CregFrame(text), true);
    // On a block that does not parse, false is returned and Out is left as it was; the blocks
    // already replaced go with the discarded document.
    if (!hasRoot(framed)) {
      Problem = "The block \"" + type + "\" is not well-formed: " + parseProblem(framed.parseError());
      return false;
    }
    X_ReplaceNode(block, framed.documentElement());
  }
  for (const auto& [name, value] : Features) {
    const XmlNode f = doc.selectSingleNode(featurePath(name));
    if (f.isNull()) continue;
    // Only values of features the profile has are checked.
    if (!fitsInXml(value)) {
      Problem = "The setting \"" + name +
                "\" holds a control character or a byte that is not UTF-8: the profile is not written.";
      return false;
    }
    if (name == "maxUnderscoresInID") {
      const XmlNode numeric = f.selectSingleNode("tei:numeric");
      if (!numeric.isNull()) X_SetAttVal(numeric, "value", value);
      continue;
    }
    // Every other name, browserEditing included, is written as the text of a tei:string child; an
    // f without one is left as it was.
    const XmlNode string = f.selectSingleNode("tei:string");
    if (!string.isNull()) string.setText(value);
  }
  Out = doc.xml();
  return true;
}

ElementReplacement ElementSetting(const std::string& Name, const std::string& Value) {
  // The value is trimmed and passed through MakeXmlSafe; Name goes in as it is.
  return {Name, "<" + Name + ">" + MakeXmlSafe(gs::TrimBlanks(Value)) + "</" + Name + ">"};
}

bool CompileElementProfile(const std::string& Text, const std::vector<ElementReplacement>& Replacements,
                           const std::string& When, std::string& Out, std::string& Problem) {
  Problem.clear();
  const XmlDocument doc = parseProfile(Text, false);
  if (!hasRoot(doc)) return false;
  // The when stamp is set before any replacement, on the root of the profile.
  X_SetAttVal(doc.documentElement(), "when", When);
  for (const ElementReplacement& replacement : Replacements) {
    // Only the first element of that name anywhere in the profile is replaced; a name the profile
    // lacks is skipped.
    const XmlNode element = doc.selectSingleNode("//" + replacement.name);
    if (element.isNull()) continue;
    const XmlDocument parsed = parseProfile(replacement.xml, false);
    if (!hasRoot(parsed)) {
      Problem = "The setting \"" + replacement.name + "\" is not well-formed: " + parseProblem(parsed.parseError());
      return false;
    }
    X_ReplaceNode(element, parsed.documentElement());
  }
  Out = doc.xml();
  return true;
}

std::string QueryTemplateText(const std::string& Templates, const std::string& Label) {
  const XmlDocument doc = wrapped(Templates);
  if (!hasRoot(doc)) return {};
  // The first template with the label wins. Its text is trimmed and its line breaks dropped, so
  // "a\r\n  b" gives "a  b".
  for (const XmlNode& node : doc.selectNodes("//queryTemplate[@label]")) {
    if (node.getAttribute("label") != Label) continue;
    std::string query = gs::TrimBlanks(node.text());
    return R_("\r", "", R_("\n", "", query));
  }
  return {};
}

std::vector<std::string> QueryTemplateLabels(const std::string& Templates) {
  std::vector<std::string> labels;
  const XmlDocument doc = wrapped(Templates);
  if (!hasRoot(doc)) return labels;
  // Every label attribute counts, on any element, in document order and with duplicates kept.
  for (const XmlNode& label : doc.selectNodes("//@label")) labels.push_back(label.text());
  return labels;
}

std::vector<std::string> EntryTemplateNames(const std::string& Templates) {
  std::vector<std::string> names;
  const XmlDocument doc = wrapped(Templates);
  if (!hasRoot(doc)) return names;
  // Only entries and cits with a name attribute give a name, in document order.
  for (const XmlNode& node : doc.selectNodes("//tei:entry | //tei:cit | //entry | //cit"))
    if (!node.getAttributeNode("name").isNull()) names.push_back(node.getAttribute("name"));
  return names;
}

}  // namespace gs::dict
