// Dictionary records as text, without a window: the change record a save
// stamps into a record, the node numbers of the entry form taken out
// before a record is stored, the dated backup name of a dictionary file,
// and the statistics of a dictionary's header.
#pragma once

#include <string>

#include "lz_xml.h"

namespace gs::dict {

// The change record of a save: who and when, and the status feature
// unless Status is "(status)"; Who and Status are escaped for attribute
// values.
std::string ChangeRecord(const std::string& Who, const std::string& Date, const std::string& Status);

struct StatusStamp {
  // The record text with the change record before the root's end tag (as
  // it was when none is due or the end tag is not among the last 20 lines).
  std::string text;
  // The change record; empty when none is due.
  std::string changeRecord;
};

// Stamps a record with its change record: nothing for a blank status or
// "(no status)", for a teiHeader, or when the record already holds the
// same change record (one per user, day and status).
StatusStamp AddStatusToRecord(const std::string& Record, const std::string& Who, const std::string& Date,
                              const std::string& Status);

// The root element's name of a record text: from the first "<" up to a
// blank, ">" or "/".
std::string RecordRootName(const std::string& Record);

// The record without the node numbers of the entry form (every attribute
// n), the elements' own n values that the numbering kept aside put back,
// whitespace kept; the text as it is when it does not parse.
std::string CleanRecord(const std::string& Record);

// A record text parsed with its whitespace kept and the tei prefix bound
// (a text that does not parse gives a document without root).
XmlDocument ParseRecordText(const std::string& Record);

// A record parsed in the TEI namespace with its whitespace kept, as it
// goes into a dictionary document; null when it does not parse.
XmlNode ParseTeiRecord(const std::string& Xml);

// The first xml:id of a record text; empty when there is none or the text
// does not parse.
std::string FirstXmlId(const std::string& Record);

// The headword of an entry: the orth of its form typed "lemma", else of
// its form typed "multiWordUnit", else its first orth at any depth (most
// dictionaries do not type their forms); empty when it has none.
std::string Headword(const XmlNode& Entry);

// The node still stands in its document's tree.
bool InTree(const XmlNode& Node);

// The S5 text of a results line whose record has no xml:id and stands at
// place Index of the window's list of such records, and back (-1 for a
// text that names no place).
std::string LineRecordKey(size_t Index);
int LineRecordIndex(const std::string& Key);

// The blanks that begin Node's line in its document: what follows the last
// line break of the whitespace text just before it; empty when none.
std::string LineIndentOf(const XmlNode& Node);

// The XML declaration at the start of a text, as written there; empty
// when it has none.
std::string XmlDeclarationOf(const std::string& Text);

// The backup of DictFile: "backup" beside it, the file's name with "_" +
// Stamp put before its extension (any letter case); a name without
// extension gets it at its end.
std::string DictBackupPath(const std::string& DictFile, const std::string& Stamp);

// The ten counts of a dictionary as a change element dated When, one
// measure a line.
std::string LocalStatistics(const gs::XmlDocument& Dict, const std::string& When);

struct HeaderStatistics {
  bool inserted = false;
  // The header with the statistics after its last change record.
  std::string header;
  // The answer as it is inserted: dated, measures wrapped in items.
  std::string answer;
};
// Puts a statistics answer into a header text: empty "when" attributes get
// Date, a "Z" before a closing quote goes, measures are wrapped in items
// unless the answer has items; the lines go after every "</change" line
// that is followed by a "</revisionDesc" line. Nothing is inserted into a
// header that does not parse.
HeaderStatistics InsertStatistics(const std::string& Header, const std::string& Answer, const std::string& Date);

}  // namespace gs::dict
