// Identifiers of dictionary records and documents as text, without a
// window: entry identifiers from a headword, sense identifiers from a
// template, numbered and counted identifiers that no element uses yet.
#pragma once

#include <QString>
#include <string>
#include <unordered_set>

#include "lz_xml.h"

namespace gs::dict {

// The most candidates the counting loops try before they give up.
constexpr int KMaxIdCandidates = 100000;

// The identifier of an entry from the first non-empty value the "|"-
// separated XPath alternatives select from Entry: the value without
// leading and trailing "-" through the identifier table, "_" and Cnt with
// at least three digits, put into Template at every "{id}" ("{id}" when
// empty); a leading "dash_" (any case) is dropped; the result made a valid
// XML name. Characters left out are appended to Dropped when given. Empty
// when no value is found; a malformed XPath throws gs::Error.
std::string EntryIdOf(const XmlNode& Entry, const std::string& XPath, int Cnt, int MaxUnderscore,
                      const std::string& Template, QString* Dropped = nullptr);
// The same for a record text (an XPath error is shown; empty when the
// record does not parse).
std::string MakeEntryID(const std::string& Record, const std::string& XPath, int Cnt, int MaxUnderscore,
                        const std::string& Template, QString* Dropped = nullptr);

// Characters an identifier left out, as a user can read them: each once,
// in the order met, one that shows nothing (a control or format
// character) as U+ and its hexadecimal code; at most 20, then "...".
QString ShownCharacters(const QString& Dropped);

// Record with its root element's xml:id set to ID (whitespace kept);
// empty when it does not parse.
std::string WithRootXmlId(const std::string& Record, const std::string& ID);

// Record with every sense numbered from 0 in document order: Template
// with "{topID}" (the entry's identifier, without a leading part it
// shares with the template before the first ".") and "{rn}". Empty when
// the record does not parse.
std::string WithSenseIDs(const std::string& Record, const std::string& Template);

// The identifiers a window has seen or handed out, compared without
// regard to letter case.
class UsedIds {
 public:
  bool Contains(const std::string& Id) const;
  void Add(const std::string& Id);

 private:
  std::unordered_set<std::string> ids_;
};

// Templ with "{rn}" as Start, Start + 1, ... (padded with zeros to MinLen
// digits when MinLen is a number) until a candidate is not in Used; it is
// added to Used and Start moves past it (Used only grows, so the numbers
// below stay taken). A template without "{rn}" has one candidate. Empty
// (with the message "ID <x> exists") when none is free.
std::string NextFreeId(UsedIds& Used, const std::string& Templ, const std::string& MinLen, int& Start);

// The first CreateID of Templ with "{id}" as 0000, 0001, ... that no
// xml:id="..." of Text holds; a template without "{id}" has one
// candidate. Empty (with the message) when none is free.
std::string FreeCountedId(const std::string& Templ, const std::string& Text);

}  // namespace gs::dict
