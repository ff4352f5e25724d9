// Node operations on a record whose nodes carry the numbers of the entry
// form (attribute n), without a window: moving a node among its siblings,
// deleting one, inserting a node template next to one, and numbering the
// nodes.
#pragma once

#include <string>

namespace gs::dict {

struct NodeEdit {
  // The record changed; Text holds it.
  bool changed = false;
  std::string text;
  // A message for the user (the edit did not happen).
  std::string message;
  // The trace for the inspector's first register.
  std::string trace;
};

// The node number of a focus report ("12_orth" gives 12); -1 when the
// part before "_" is empty or not a number.
int FocusNodeNumber(const std::string& FocusID);

// Moves the node numbered N (or its parent, unless it is a ptr, usg or
// sense) one place up (Next false) or down among its element siblings;
// the moved node is marked name="focus". Siblings of another name refuse
// with "Can only swap nodes with same name"; at the first or last place,
// or for a record that does not parse, nothing changes.
NodeEdit SwapNodes(const std::string& Record, int N, bool Next);

// Removes the node numbered N (a quote: its parent), with its trace.
NodeEdit DeleteNode(const std::string& Record, int N);

// Inserts the node template next to the node numbered N as its position
// marker says ({xPath:par}, {xPath:par/par}, {xPath:path,after|before} or
// none); the new node is marked name="focus".
NodeEdit InsertNodeTemplate(const std::string& Record, const std::string& Template, int N);

// The attribute in which a numbered record keeps its elements' own n
// values; the root always has it once the record is numbered (empty when
// the root had no n of its own).
inline constexpr const char* KOwnNumberAttribute = "own-n";

// Every element of the record gets n = its position among the record's
// nodes (document order, text nodes counted); the record as it is when it
// does not parse. The own n values of a record numbered for the first time
// are kept in KOwnNumberAttribute.
std::string NumberRecordNodes(const std::string& Record);

}  // namespace gs::dict
