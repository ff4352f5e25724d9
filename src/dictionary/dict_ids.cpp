/*
 * Builds identifiers for dictionary records. Entry ids come from values that XPath alternatives
 * select; sense ids are stamped from a template; numbered ids avoid those already held by a
 * UsedIds set or by a document text. Record texts are parsed, changed and serialised back, and a
 * text that does not parse yields an empty string. When every candidate is taken, the user sees a
 * message and gets an empty id.
 */
#include "dict_ids.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include "dict_records.h"
#include "lz_globals.h"
#include "lz_ling_ids.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_xml.h"

namespace gs::dict {

namespace {

bool parsed(const XmlDocument& doc) { return X_IsLoaded(doc) && !doc.documentElement().isNull(); }

std::string refusedCandidate(const std::string& candidate) {
  MessBox("ID " + candidate + " exists");
  return {};
}

}  // namespace

std::string EntryIdOf(const XmlNode& Entry, const std::string& XPath, int Cnt, int MaxUnderscore,
                      const std::string& Template, QString* Dropped) {
  std::string value;
  TStringList* alternatives = S2SL(XPath, "|");
  try {
    // Alternatives are tried in order until one selects a node with non-blank text; the list is
    // freed on both the normal path and the throwing path.
    for (int i = 0; alternatives && i < alternatives->Count() && value.empty(); ++i) {
      const std::string path = gs::TrimBlanks((*alternatives)[i]);
      if (path.empty()) continue;
      const XmlNode node = Entry.selectSingleNode(path);
      if (!node.isNull()) value = gs::TrimBlanks(node.text());
    }
  } catch (...) {
    DestroyStringList(alternatives);
    throw;
  }
  DestroyStringList(alternatives);
  if (value.empty()) return {};
  const QString trimmed = ExtTrim(QString::fromStdString(value), "-");
  // A value "-abc-" enters CreateIDString_ as "abc"; a Cnt of 7 adds "_007".
  const std::string id = CreateIDString_(trimmed, MaxUnderscore, true, false, Dropped).toStdString() + "_" +
                         FormattedIntToStr_(Cnt, 3, '0');
  std::string result = R_("{id}", id, Template.empty() ? std::string("{id}") : Template);
  if (SSOS("dash_", result, false)) result.erase(0, 5);
  return ValidNCName(QString::fromStdString(result), Dropped).toStdString();
}

QString ShownCharacters(const QString& Dropped) {
  QStringList shown;
  QSet<char32_t> seen;
  const QList<uint> codes = Dropped.toUcs4();
  for (const uint code : codes) {
    if (seen.contains(code)) continue;
    seen.insert(code);
    // Only distinct characters count: when a 21st distinct one comes, "..." is added and the loop
    // stops.
    if (shown.size() == 20) {
      shown << "...";
      break;
    }
    const QChar::Category category = QChar::category(code);
    const bool invisible = QChar::isSpace(code) || category == QChar::Other_Control ||
                           category == QChar::Other_Format || category == QChar::Other_Surrogate ||
                           category == QChar::Other_NotAssigned || category == QChar::Mark_NonSpacing;
    // A character that shows nothing is written as at least four uppercase hex digits, so 0x200B
    // becomes "U+200B" and a tab becomes "U+0009".
    shown << (invisible ? QString("U+%1").arg(code, 4, 16, QChar('0')).toUpper()
                        : QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
  }
  return shown.join(' ');
}

std::string MakeEntryID(const std::string& Record, const std::string& XPath, int Cnt, int MaxUnderscore,
                        const std::string& Template, QString* Dropped) {
  const XmlDocument doc = X_CreateDoc_TX(Record, true);
  if (!parsed(doc)) return {};
  try {
    return EntryIdOf(doc.documentElement(), XPath, Cnt, MaxUnderscore, Template, Dropped);
  } catch (const gs::Error& e) {
    MessBox(std::string(e.what()));
    return {};
  }
}

std::string WithRootXmlId(const std::string& Record, const std::string& ID) {
  const XmlDocument doc = ParseRecordText(Record);
  if (!parsed(doc)) return {};
  doc.documentElement().setAttribute("xml:id", ID);
  return doc.documentElement().xml();
}

std::string WithSenseIDs(const std::string& Record, const std::string& Template) {
  const XmlDocument doc = ParseRecordText(Record);
  if (!parsed(doc)) return {};
  std::string topID;
  // The first xml:id in document order, on any element, is taken as the entry's identifier.
  if (const XmlNode id = doc.selectSingleNode("//@xml:id"); !id.isNull()) topID = id.text();
  const size_t templateDot = Template.find('.');
  const size_t topDot = topID.find('.');
  // With Template "en.{topID}.{rn}" and topID "en.house", the shared "en" is dropped, so the
  // senses get "en.house.0", "en.house.1" and so on, instead of "en.en.house.0".
  if (topDot != std::string::npos && templateDot != std::string::npos &&
      topID.substr(0, topDot) == Template.substr(0, templateDot))
    topID.erase(0, topDot + 1);
  int n = 0;
  // Plain and tei-prefixed senses share one count, nested ones included, taken in document order.
  for (const XmlNode& sense : doc.selectNodes("//tei:sense | //sense"))
    sense.setAttribute("xml:id", R_("{rn}", std::to_string(n++), R_("{topID}", topID, Template)));
  return doc.documentElement().xml();
}

// Case is folded to ASCII lower case, so "Ab_1" and "ab_1" count as the same identifier.
bool UsedIds::Contains(const std::string& Id) const { return ids_.count(gs::LowerAscii(Id)) > 0; }

void UsedIds::Add(const std::string& Id) { ids_.insert(gs::LowerAscii(Id)); }

std::string NextFreeId(UsedIds& Used, const std::string& Templ, const std::string& MinLen, int& Start) {
  const bool counted = Templ.find("{rn}") != std::string::npos;
  const int64_t width = STI(MinLen);
  std::string candidate;
  // Without "{rn}" only n = 0 runs, and R_ leaves Templ unchanged, so the template itself is the
  // one candidate and Start stays as it was.
  for (int n = counted ? Start : 0; n < (counted ? KMaxIdCandidates : 1); ++n) {
    // A MinLen of "3" turns n = 4 into "004"; a negative width gives unpadded digits.
    const std::string number = width >= 0 ? FormattedIntToStr_(n, static_cast<int>(width), '0') : std::to_string(n);
    candidate = R_("{rn}", number, Templ);
    if (Used.Contains(candidate)) continue;
    Used.Add(candidate);
    // The next call starts after this number, so the numbers skipped over are not tried again.
    if (counted) Start = n + 1;
    return candidate;
  }
  // The message names the last candidate tried.
  return refusedCandidate(candidate);
}

std::string FreeCountedId(const std::string& Templ, const std::string& Text) {
  const bool counted = Templ.find("{id}") != std::string::npos;
  std::string candidate;
  for (int n = 0; n < (counted ? KMaxIdCandidates : 1); ++n) {
    candidate = CreateID(R_("{id}", FormattedIntToStr_(n, 4, '0'), Templ));
    // Only the exact text xml:id="candidate", with double quotes, is searched for in Text.
    if (Text.find("xml:id=\"" + candidate + "\"") == std::string::npos) return candidate;
  }
  return refusedCandidate(candidate);
}

}  // namespace gs::dict
