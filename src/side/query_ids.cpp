/*
 * Gives selected elements of an XML text attribute values built from a template with one brace
 * part: a running number, or the text a second XPath finds inside each element. ParseIdTemplate
 * reads the brace part, and IdTextValue turns node text into a value fragment. SetIdsInText checks
 * the template, the attribute name and the XPaths, throwing Error before anything is parsed, then
 * gives each element a value no other element holds, compared without case. The text is written
 * back only when an attribute changed, with the document's own XML declaration put back.
 */
#include "query_ids.h"

#include <QString>
#include <set>
#include <unordered_set>

#include "lz_globals.h"
#include "lz_ling_ids.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "query_search.h"

namespace gs {
namespace {

// Values are compared in Qt's lower case, so Intro and intro count as one value.
std::string lowered(const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); }

// A case-insensitive substring test over the whole options text.
bool hasOption(const std::string& options, const char* word) {
  return QString::fromStdString(options).contains(QLatin1String(word), Qt::CaseInsensitive);
}

// The XML declaration at the start of Text (after a byte-order mark), with
// its "?>"; empty when there is none.
std::string declarationOf(const std::string& Text) {
  const size_t from = Text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (Text.compare(from, 6, "<?xml ") != 0) return {};
  const size_t end = Text.find("?>", from);
  return end == std::string::npos ? std::string() : Text.substr(from, end + 2 - from);
}

// The text of the first node XPath selects in Node's own XML, read as a
// document of its own.
std::string ownText(const XmlNode& Node, const std::string& XPath) {
  // Loaded as a document of its own, the XPath is rooted at this element, so // searches only its
  // subtree.
  const XmlDocument own = X_CreateDoc();
  own.setPreserveWhiteSpace(true);
  own.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  if (!own.loadXML(Node.xml())) return {};
  const XmlNode found = own.selectSingleNode(XPath);
  return found ? found.text() : std::string();
}

void checkXPath(const std::string& XPath) {
  const std::string problem = XPathProblem(XPath);
  if (!problem.empty()) throw Error("The XPath \"" + XPath + "\" is rejected: " + problem);
}

}  // namespace

IdTemplate ParseIdTemplate(const std::string& Template) {
  IdTemplate t;
  const size_t open = Template.find('{');
  // Without a { or a } after it the kind stays None, which SetIdsInText refuses.
  if (open == std::string::npos) return t;
  const size_t close = Template.find('}', open + 1);
  if (close == std::string::npos) return t;
  // bracePart keeps the braces so the whole part can later be replaced in the template; rest is
  // what follows the first comma inside.
  t.bracePart = Template.substr(open, close - open + 1);
  const std::string brace = Template.substr(open + 1, close - open - 1);
  const size_t comma = brace.find(',');
  const std::string rest = comma == std::string::npos ? std::string() : brace.substr(comma + 1);
  if (SSOS("rn", brace, KNoCase)) {
    t.kind = IdTemplate::Kind::RunningNumber;
    if (comma != std::string::npos) t.start = STI(gs::TrimBlanks(rest));
    // {rn,10} starts at 10; a start STI reports as -1 becomes 0.
    if (t.start == -1) t.start = 0;
  } else if (SSOS("xPath_dmg", brace, KNoCase)) {
    t.kind = IdTemplate::Kind::NodeTextDmg;
    t.xpath = gs::TrimBlanks(rest);
  } else if (SSOS("xPath", brace, KNoCase)) {
    t.kind = IdTemplate::Kind::NodeText;
    const size_t second = rest.find(',');
    // Only this kind splits off a second comma as options: {xPath,head,lowercase} gives path head
    // and options lowercase; xPath_dmg keeps the whole rest as its path.
    t.xpath = gs::TrimBlanks(rest.substr(0, second));
    if (second != std::string::npos) t.options = gs::TrimBlanks(rest.substr(second + 1));
  }
  return t;
}

std::string IdTextValue(const std::string& NodeText, const std::string& Options) {
  // The text of an element laid out over lines keeps one blank where a
  // line was broken.
  QString text;
  const QString source = QString::fromStdString(NodeText);
  for (qsizetype i = 0; i < source.size();) {
    if (!source[i].isSpace()) {
      text += source[i++];
      continue;
    }
    const qsizetype from = i;
    bool broken = false;
    // A run counts as broken when any of its characters is something other than a plain blank,
    // e.g. a newline or tab.
    for (; i < source.size() && source[i].isSpace(); ++i) broken = broken || source[i] != u' ';
    text += broken ? QString(" ") : source.mid(from, i - from);
  }
  // Trace: "Der\n   Text, alt" became "Der Text, alt" and now becomes "Der_Text__alt", the comma
  // and the blank after it each turning into an underscore.
  for (const QChar c : {QChar(u' '), QChar(u'\''), QChar(u','), QChar(0x2010)}) text.replace(c, u'_');
  if (hasOption(Options, "lowercase")) text = text.toLower();
  // With both options, the later uppercase wins.
  if (hasOption(Options, "uppercase")) text = text.toUpper();
  if (hasOption(Options, "nodicaritics")) text = CreateIDString_(text, -1, KDoubleLongVowels, KAddNum);
  return text.toStdString();
}

SetIdsOutcome SetIdsInText(const std::string& Text, const std::string& Template, const std::string& AttrName,
                           const std::string& NodesXPath) {
  const IdTemplate t = ParseIdTemplate(Template);
  if (t.kind == IdTemplate::Kind::None)
    throw Error("The value template needs a brace part: {rn}, {rn,start}, {xPath,path,options} or {xPath_dmg,path}");
  // The name is tested by parsing a one-element document that carries it as an attribute.
  if (NotStrExists(AttrName) || CheckWellFormedText("<r " + AttrName + "=\"\"/>").errorCode != 0)
    throw Error("\"" + AttrName + "\" is no attribute name");
  checkXPath(NodesXPath);
  // The inner XPath is checked only for NodeText; NodeTextDmg returns right after parsing,
  // changing nothing.
  if (t.kind == IdTemplate::Kind::NodeText && StrExists(t.xpath)) checkXPath(t.xpath);

  SetIdsOutcome outcome;
  const XmlDocument doc = X_CreateDoc();
  doc.setPreserveWhiteSpace(true);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  // Text that fails to parse returns with parsed false and nothing changed.
  if (!doc.loadXML(Text)) return outcome;
  outcome.parsed = true;
  if (t.kind == IdTemplate::Kind::NodeTextDmg) return outcome;

  const XmlNodeList nodes = doc.selectNodes(NodesXPath);
  // Selected nodes are matched by their underlying node, so their present values are not counted
  // as taken and may be kept or replaced.
  std::unordered_set<const void*> selected;
  for (const XmlNode& node : nodes) selected.insert(node.raw());
  // Values given in this run and those other elements carry already.
  std::set<std::string> taken;
  for (const XmlNode& element : doc.selectNodes("//*")) {
    if (selected.count(element.raw())) continue;
    const std::string value = element.getAttribute(AttrName);
    if (!value.empty()) taken.insert(lowered(value));
  }

  const bool identifier = AttrName == "xml:id" || AttrName == "id";
  // j counts every selected node, so with {rn,1} a non-element at position 0 leaves the first
  // element numbered 2.
  for (int32_t j = 0; j < nodes.length(); ++j) {
    const XmlNode node = nodes.item(j);
    if (node.nodeType() != XmlNodeType::Element) continue;
    std::string part;
    if (t.kind == IdTemplate::Kind::RunningNumber) {
      part = std::to_string(t.start + j);
    } else {
      const std::string text = StrExists(t.xpath) ? ownText(node, t.xpath) : std::string();
      // An element whose path finds no text keeps its attribute and counts neither as changed nor
      // as refused.
      if (NotStrExists(text)) continue;
      part = IdTextValue(text, t.options);
    }
    // An identifier is a valid XML name; what none may hold is left out.
    const auto candidate = [&](const std::string& brace) {
      const std::string raw = R_(t.bracePart, brace, Template);
      return identifier ? ValidNCName(QString::fromStdString(raw)).toStdString() : raw;
    };
    std::string value = candidate(part);
    if (value.empty()) {
      ++outcome.refused;
      continue;
    }
    // madeValid counts values that the NCName pass altered without emptying them.
    if (value != R_(t.bracePart, part, Template)) ++outcome.madeValid;
    // Clashes get _1, _2 and so on after the brace text: two heads reading Intro give Intro and
    // Intro_1, each candidate passing through ValidNCName again.
    for (int n = 1; taken.count(lowered(value)); ++n) value = candidate(part + "_" + std::to_string(n));
    taken.insert(lowered(value));
    // A value already in place stays reserved in taken but is neither rewritten nor counted.
    if (node.getAttribute(AttrName) == value) continue;
    X_SetAttVal(node, AttrName, value);
    ++outcome.changed;
  }
  // With nothing changed, outcome.text stays empty.
  if (outcome.changed == 0) return outcome;

  outcome.text = doc.xml();
  // The writer's declaration names no encoding; the document keeps its own.
  const std::string own = declarationOf(Text), written = declarationOf(outcome.text);
  // Only when both texts have a declaration; the first occurrence of the written one is replaced.
  if (!own.empty() && !written.empty()) outcome.text.replace(outcome.text.find(written), written.size(), own);
  return outcome;
}

}  // namespace gs
