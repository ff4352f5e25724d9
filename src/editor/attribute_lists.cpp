#include "attribute_lists.h"

#include <QRegularExpression>
#include <QString>

#include "lz_strings.h"
#include "lz_types.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace gs {

namespace {

// The text of the first node XPath selects under Rule; empty when none.
std::string xpath2String(const XmlNode& rule, const std::string& xpath) { return X_SelectSingleNode(rule, xpath, KTxt); }

// A feature's value: its fVal attribute, else its string.
std::string featureValue(const XmlNode& rule, const std::string& name) {
  const std::string feature = "tei:f[@name=\"" + name + "\"]";
  const std::string value = xpath2String(rule, feature + "/@fVal");
  return StrExists(value) ? value : xpath2String(rule, feature + "/tei:string");
}

// Every prefix colon made "_"; an axis ("self::") keeps its "::".
std::string prefixColons(const std::string& text) {
  static const QRegularExpression colon("(?<!:):(?!:)");
  return QString::fromStdString(text).replace(colon, "_").toStdString();
}

// Whether the XPath Match selects, from the tag alone with the content
// "abc", a node whose text is "abc". Prefixes are read as part of the name.
bool tagFits(std::string tag, std::string ele, std::string match) {
  if (StrHasStr(tag, ":")) {
    tag = prefixColons(tag);
    ele = prefixColons(ele);
    match = prefixColons(match);
  }
  std::string fragment;
  switch (TagType(tag)) {
    case KEmptyTag: fragment = R_("/>", ">abc</" + ele + ">", tag + " "); break;
    case KStartTag: fragment = tag + "abc</" + ele + ">"; break;
    default: return false;
  }
  try {
    return X_SelectSingleNode(fragment, match, KTxt) == "abc";
  } catch (const Error&) {
    // A match string that is no XPath decides nothing.
    return false;
  }
}

}  // namespace

std::vector<AttributeListCall> MatchingAttributeLists(const std::string& Rules, const std::string& Tag,
                                                      const std::string& Ele, const std::string& AttrName,
                                                      const std::string& AttrValue, const std::string& BasePath) {
  std::vector<AttributeListCall> calls;
  // Attribute names hold no quote; anything else names no rule.
  if (StrHasStr(AttrName, "\"")) return calls;
  const XmlDocument doc = X_CreateDoc_TX(Rules, true);
  if (!X_IsLoaded(doc)) return calls;
  std::string displayList;
  for (const XmlNode& rule : doc.selectNodes("//tei:fs[@type=\"attribute\"][tei:f=\"" + AttrName + "\"]")) {
    const std::string match = featureValue(rule, "matchString");
    if (NotStrExists(match)) continue;
    if (AttrValue != match && !tagFits(Tag, Ele, match)) continue;
    // A display list found by an earlier matching rule stays.
    if (displayList.empty()) displayList = xpath2String(rule, "tei:f[@name=\"elementPath\"]/tei:string");
    AttributeListCall call;
    call.displayList = displayList;
    call.value = featureValue(rule, "selectPath");
    call.file = R_("{basePath}", BasePath, featureValue(rule, "filePath"));
    call.prefix = featureValue(rule, "prefix");
    call.alternate = featureValue(rule, "altPath");
    call.ensureHash = xpath2String(rule, "tei:f[@name=\"ensurePrefixHash\"]/tei:binary/@value");
    call.explanation = featureValue(rule, "explanationPath");
    calls.push_back(std::move(call));
  }
  return calls;
}

}  // namespace gs
