/*
 * Text operations on a selection or a document: coordinates converted between
 * degrees-minutes-seconds and decimal, identifiers made from place names and written into a TEI
 * document, doubled entry separator lines removed, and the next line with several markers found.
 * Coordinates go piece by piece through blankSeparated, and AssignPlaceIdentifiers builds each
 * identifier with PlaceIdentifier.
 */
#include "text_tools.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <set>

#include "lz_geo.h"
#include "lz_ling_ids.h"
#include "lz_ling_ids_table.h"
#include "lz_strings.h"
#include "lz_types.h"
#include "lz_xml.h"

namespace gs::texttools {

namespace {

std::vector<std::string> blankSeparated(const std::string& S) {
  std::vector<std::string> pieces;
  // Splits at the blank character only; each piece is trimmed, and a piece holding only other
  // whitespace, such as a tab, is dropped.
  for (const QString& piece : QString::fromStdString(S).split(' ', Qt::SkipEmptyParts))
    if (!piece.trimmed().isEmpty()) pieces.push_back(piece.trimmed().toStdString());
  return pieces;
}

std::string joinedByBlanks(const std::vector<std::string>& Pieces) {
  std::string out;
  for (const std::string& piece : Pieces) out += piece + " ";
  return TrimBlanks(out);
}

// Whether the identifier table (or plain ASCII) has a text for C.
bool tableKnows(QChar C) { return C.unicode() < 128 || gs::IdCharText(C.unicode()) != nullptr; }

}  // namespace

std::string DmsToDecimal(const std::string& Selected) {
  std::vector<std::string> values;
  for (const std::string& piece : blankSeparated(Selected)) values.push_back(DMS2Decimal(piece));
  return joinedByBlanks(values);
}

std::string DecimalToDms(const std::string& Selected) {
  std::vector<std::string> values;
  int kind = K_Lat;
  for (const std::string& piece : blankSeparated(Selected)) {
    values.push_back(Decimal2DMS(piece, kind));
    // Pieces alternate between latitude and longitude, starting with latitude: in "48.2 16.37
    // 47.1" the first and third pieces are latitudes.
    kind = kind == K_Lat ? K_Lng : K_Lat;
  }
  return joinedByBlanks(values);
}

std::string PlaceIdentifier(const std::string& Name) {
  // Runs the table knows go through it; letters and digits it does not know
  // stay; anything else separates.
  const QString name = QString::fromStdString(Name);
  QString id, known;
  const auto flushKnown = [&] {
    if (known.isEmpty()) return;
    id += "_" + CreateIDString_(known, 0, false, false) + "_";
    known.clear();
  };
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    // Every ASCII character counts as known, so a purely ASCII name like "New York", blank
    // included, reaches CreateIDString_ as one run, and the clean-up below collapses or strips the
    // underscores wrapped around it.
    if (!c.isSurrogate() && tableKnows(c)) {
      known += c;
      continue;
    }
    flushKnown();
    const bool letter = c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing ||
                        c.category() == QChar::Mark_SpacingCombining;
    id += letter && !c.isSurrogate() ? c.toLower() : QChar('_');
  }
  flushKnown();
  while (id.contains("__")) id.replace("__", "_");
  while (id.startsWith('_')) id.remove(0, 1);
  while (id.endsWith('_')) id.chop(1);
  if (id.isEmpty()) return {};
  // An identifier that does not start with a letter, say 1a, becomes place_1a.
  if (!id[0].isLetter()) id = "place_" + id;
  return id.toStdString();
}

std::string AssignPlaceIdentifiers(const std::string& Xml) {
  XmlDocument doc = XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  if (!doc.loadXML(Xml)) return {};
  doc.setProperty("SelectionNamespaces", "xmlns:tei=\"http://www.tei-c.org/ns/1.0\"");
  const XmlNodeList places = doc.selectNodes("//tei:place");
  // Identifiers of everything but the places that get new ones.
  std::set<std::string> used;
  std::vector<std::string> newIds;
  for (const XmlNode& place : places) {
    const XmlNode name = place.selectSingleNode("tei:placeName");
    newIds.push_back(name ? PlaceIdentifier(name.text()) : std::string());
  }
  for (const XmlNode& node : doc.selectNodes("//*[@xml:id]")) used.insert(node.getAttribute("xml:id"));
  // The old identifiers of renamed places leave the set, so a place may get its own identifier
  // back. Places without a placeName, or whose name yields nothing, keep their identifiers, and
  // those stay reserved.
  for (int i = 0; i < places.length(); ++i)
    if (!newIds[static_cast<size_t>(i)].empty()) used.erase(places.item(i).getAttribute("xml:id"));
  for (int i = 0; i < places.length(); ++i) {
    const std::string& base = newIds[static_cast<size_t>(i)];
    if (base.empty()) continue;
    std::string id = base;
    // A repeated base gets suffixes from 2 on: two places whose names both give wien become wien
    // and wien_2.
    for (int n = 2; used.count(id); ++n) id = base + "_" + std::to_string(n);
    used.insert(id);
    places.item(i).setAttribute("xml:id", id);
  }
  return doc.xml();
}

std::vector<std::string> CleanEntrySeparators(std::vector<std::string> Lines,
                                              const std::function<void(int64_t, int64_t)>& Report) {
  static const std::string separator = "</entry><entry>";
  const int64_t count = static_cast<int64_t>(Lines.size());
  // Signed counts keep a list of fewer than three lines out of the loop. For S,S,S,X the second S
  // is cleared at i 0; at i 1 the cleared line no longer matches, so the third S stays.
  for (int64_t i = 0; i <= count - 3; ++i) {
    if (Report && i % 2000 == 0) Report(i, count);
    if (TrimBlanks(Lines[i]) == separator && TrimBlanks(Lines[i + 1]) == separator) Lines[i + 1].clear();
  }
  std::vector<std::string> kept;
  kept.reserve(Lines.size());
  for (std::string& line : Lines)
    if (StrExists(line)) kept.push_back(std::move(line));
  return kept;
}

int MarkerCount(const std::string& Line) {
  static const char* const markers[] = {" bz ", " hl ", " bl ", " szk ", " sbz ", " bbz ", " sd ", " ph ", " sz "};
  const std::string trimmed = TrimBlanks(Line);
  int count = 0;
  // A marker needs a blank on both sides within the trimmed line, so one at the line's very start
  // or end is not counted.
  for (const char* marker : markers) count += CountStrInStr(marker, trimmed);
  return count;
}

int NextMarkerLine(const std::vector<std::string>& Lines, int CaretLine) {
  const int count = static_cast<int>(Lines.size());
  int caret = CaretLine;
  // Checks from Lines[CaretLine] onward and returns the matching line's index plus one. With no
  // match, the result is count - 1 if any line was checked, otherwise CaretLine unchanged.
  for (int y = CaretLine + 1; y <= count; ++y) {
    caret = y - 1;
    if (MarkerCount(Lines[static_cast<size_t>(y - 1)]) > 1) return y;
  }
  return caret;
}

}  // namespace gs::texttools
