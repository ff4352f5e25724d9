// The new-dictionary wizard's texts. Documents are parsed with their
// whitespace kept, so the dictionary and the profile keep the layout the
// user sees in the wizard's panes.
#include "newdict.h"

#include "dict_records.h"
#include "lz_strings.h"
#include "lz_xmltext.h"

namespace gs {

namespace {

struct IsoList {
  const char* selector;
  const char* file;
};
// Pairs the text shown in the wizard's selector with the file of that list. IsoListFileName
// matches this text exactly, and IsoCodeOfLine reads the column order from its first three
// letters.
const IsoList kIsoLists[] = {
    {"English - ISO 639-1", "eng_iso639-1.txt"},
    {"Endonym - ISO 639-1", "endonym_iso639-1.txt"},
    {"English - ISO 639-2", "eng_iso639-2.txt"},
    {"Endonym - ISO 639-2", "endonym_iso639-2.txt"},
    {"ISO 639-2 - English", "iso639-2_eng.txt"},
    {"ISO 639-2 - English (+ macro)", "iso639-2_eng_plus_macro.txt"},
};

// The prefix "tei:" is bound here for the XPaths below. The result of loadXML is not checked;
// callers treat a missing document element as a failed parse.
XmlDocument ParseKeepingLayout(const std::string& Text) {
  const XmlDocument doc = X_CreateDoc();
  doc.setPreserveWhiteSpace(true);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  doc.loadXML(Text);
  return doc;
}

void SetText(const XmlDocument& Doc, const std::string& XPath, const std::string& Value) {
  // An empty value leaves the template's text as it was, so only the values given overwrite.
  if (Value.empty()) return;
  X_AssignText(Doc, XPath, Value);
}

void SetValueAttribute(const XmlDocument& Doc, const std::string& XPath, const std::string& Value) {
  if (Value.empty()) return;
  const XmlNode node = Doc.selectSingleNode(XPath);
  if (!node.isNull()) X_SetAttVal(node, "value", Value);
}

// The document's XML with the declaration of the text it was read from as
// written there (its encoding named), or none when that text had none.
std::string XmlKeepingDeclaration(const XmlDocument& Doc, const std::string& Original) {
  std::string xml = Doc.xml();
  // The serialised document may begin with a declaration of its own. It is cut off, together with
  // the line breaks after it, and the declaration of the text that was read takes its place.
  if (xml.rfind("<?xml", 0) == 0) {
    size_t end = xml.find("?>") + 2;
    while (end < xml.size() && (xml[end] == '\r' || xml[end] == '\n')) ++end;
    xml.erase(0, end);
  }
  const std::string declaration = dict::XmlDeclarationOf(Original);
  if (declaration.empty()) return xml;
  // The line break that followed the declaration in the text.
  const size_t after = declaration.size();
  // The declaration is taken to open Original. For "<?xml version=\"1.0\"
  // encoding=\"UTF-8\"?>\r\n<TEI…", the result is that declaration, "\r\n", and then the
  // document's root.
  size_t breakEnd = after;
  while (breakEnd < Original.size() && (Original[breakEnd] == '\r' || Original[breakEnd] == '\n')) ++breakEnd;
  return declaration + Original.substr(after, breakEnd - after) + xml;
}

// Feature("editorFontsSize", "numeric") gives //tei:f[@name="editorFontsSize"]/tei:numeric.
std::string Feature(const std::string& Name, const char* Kind) {
  return "//tei:f[@name=\"" + Name + "\"]/tei:" + Kind;
}

}  // namespace

std::vector<std::string> IsoListSelectorTexts() {
  std::vector<std::string> texts;
  for (const IsoList& list : kIsoLists) texts.emplace_back(list.selector);
  return texts;
}

std::string IsoListFileName(const std::string& SelectorText) {
  for (const IsoList& list : kIsoLists) {
    if (SelectorText == list.selector) return list.file;
  }
  return {};
}

std::string IsoCodeOfLine(const std::string& Line, const std::string& SelectorText) {
  const size_t equals = Line.find('=');
  if (equals == std::string::npos) return {};
  // A selector starting "ISO" puts the code before "=": "deu = German" gives "deu". Otherwise it
  // comes after: "German = de" gives "de". A line without "=" gives an empty code.
  const bool codeFirst = LowerAscii(SelectorText.substr(0, 3)) == "iso";
  return TrimBlanks(codeFirst ? Line.substr(0, equals) : Line.substr(equals + 1));
}

bool AssignNewDictHeader(const std::string& Dictionary, const NewDictHeader& Header, std::string& Out,
                         XmlParseError& Error) {
  const XmlDocument doc = ParseKeepingLayout(Dictionary);
  // A parse failure shows as a missing document element; the reason is copied from the document.
  if (doc.documentElement().isNull()) {
    Error = doc.parseError();
    return false;
  }
  // Unlike SetText, these assignments also take empty header values.
  X_AssignText(doc, "//tei:title", Header.name);
  X_AssignText(doc, "//tei:author", Header.author);
  X_AssignText(doc, "//tei:publisher", Header.publisher);
  X_AssignText(doc, "//tei:pubPlace", Header.pubPlace);
  // TEI allows no role on language: the template marks the object language
  // with n; dictionaries made from older templates carry role.
  const XmlNode language =
      doc.selectSingleNode("//tei:language[@n=\"objectLanguage\" or @role=\"objectLanguage\"]");
  if (!language.isNull()) X_SetAttVal(language, "ident", Header.sourceLanguage);
  Out = XmlKeepingDeclaration(doc, Dictionary);
  return true;
}

bool ActualiseDictProfile(const std::string& In, const DictProfileValues& Values, std::string& Out) {
  const XmlDocument doc = ParseKeepingLayout(In);
  if (doc.documentElement().isNull()) return false;

  SetValueAttribute(doc, Feature("autoKeyTranslation", "binary"), Values.AutoKeyTranslation);
  SetValueAttribute(doc, Feature("maxUnderscoresInID", "numeric"), Values.MaxUnderscoresInID);
  SetValueAttribute(doc, Feature("editorFontsSize", "numeric"), Values.EditorFontsSize);
  const std::pair<const char*, const std::string*> strings[] = {
      {"dictFileName", &Values.DictFileName},
      {"displayStringTemplate", &Values.DisplayStringTemplate},
      {"editorFonts", &Values.EditorFont},
      {"entryStyleFileName", &Values.EntryStyleFileName},
      {"editorFont", &Values.EditorFont},
      {"IDXPath", &Values.IDXPath},
      {"mainLangLabel", &Values.LangLabel},
      {"requestContentType", &Values.RequestContentType},
      {"requestTransferEncoding", &Values.RequestTransferEncoding},
      {"senseIDTemplate", &Values.SenseIDTemplate},
  };
  // Empty values are skipped by SetText, so the template's defaults stay for them.
  for (const auto& [feature, value] : strings) SetText(doc, Feature(feature, "string"), *value);

  if (StrExists(Values.DictName)) {
    const XmlNode title = doc.selectSingleNode("//tei:title");
    // Only the first title is used: the "{dictName}" marker in its text is replaced.
    if (!title.isNull()) title.setText(R_("{dictName}", Values.DictName, title.text()));
  }
  if (StrExists(Values.CreateDate)) {
    // Only the first change carrying the template's placeholder date is rewritten, to "Created"
    // with the real date.
    const XmlNode change = doc.selectSingleNode("//tei:change[@when=\"2021-01-01\"]");
    if (!change.isNull()) {
      change.setText("Created");
      X_SetAttVal(change, "when", Values.CreateDate);
    }
  }
  // Out is set only for a well-formed result, so a failed call leaves the caller's text untouched.
  if (!X_IsWellFormed(doc)) return false;
  Out = XmlKeepingDeclaration(doc, In);
  return true;
}

std::string FillProfileMarkers(const std::string& Profile, const std::string& IsoSource, const std::string& IsoTarget,
                               const std::string& DictName) {
  // The values are escaped for attributes, since the markers stand inside attribute values. The
  // acronym gets a trailing ".".
  std::string result = R_("{iso_source}", MakeXmlAttributeSafe(IsoSource), Profile);
  result = R_("{iso_target}", MakeXmlAttributeSafe(IsoTarget), result);
  return R_("{dictAcronym}", MakeXmlAttributeSafe(CreateAcronym(DictName) + "."), result);
}

std::string DictProfilePath(const std::string& DictPath) {
  // An existing dictionary may have any extension (".tei"): it goes as well.
  const size_t slash = DictPath.rfind('/');
  const size_t dot = DictPath.rfind('.');
  // A dot only counts when at least one character of the last path segment comes before it.
  // "/x/a.tei" gives "/x/a_xprofile.xml", but "/x/.dict" keeps its name and gives
  // "/x/.dict_xprofile.xml".
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (extension ? DictPath.substr(0, dot) : DictPath) + "_xprofile.xml";
}

std::string DictXSLForSaving(const std::string& XSL) {
  const size_t tag = XSL.find("<xsl:stylesheet");
  if (tag == std::string::npos) return XSL;
  // Only the line holding the stylesheet tag is changed: the attribute is put before version="1.0"
  // there, unless the line already has it. A line without that exact version text stays as it is.
  const size_t before = XSL.find_last_of("\r\n", tag);
  const size_t lineStart = before == std::string::npos ? 0 : before + 1;
  const size_t lineEnd = XSL.find_first_of("\r\n", tag);
  const size_t length = lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart;
  const std::string line = XSL.substr(lineStart, length);
  if (line.find("xml:space=\"preserve\"") != std::string::npos) return XSL;
  const std::string newLine = R_("version=\"1.0\"", "xml:space=\"preserve\" version=\"1.0\"", line);
  return XSL.substr(0, lineStart) + newLine + (lineEnd == std::string::npos ? "" : XSL.substr(lineEnd));
}

// Removes every " xml:space=\"preserve\"" in the text, not only the one DictXSLForSaving adds.
std::string DictXSLForEditing(const std::string& XSL) { return R_(" xml:space=\"preserve\"", "", XSL); }

}  // namespace gs
