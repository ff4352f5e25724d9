// An edited record written back where it changed. The record in the
// dictionary document is made to hold what the edited text holds, while
// every node that did not change stays the node it was, so that the save
// copies its bytes as read; what is new takes the layout of the file (one
// line a record, or one element a line at the file's indent step and
// depth), not the layout of the entry editor.
#pragma once

#include <string>

#include "dict_splice.h"
#include "lz_xml.h"

namespace gs::dict {

// How a file lays out a record: all on one line, or one element a line
// with Step more blanks at each depth.
struct RecordLayout {
  bool oneLine = false;
  std::string step = "   ";
};

// The layout of Record as it stands in its document: one line when no
// whitespace between its elements breaks a line; the step from the first
// child that begins a line of its own (else from the record's own line
// against its parent's). FallbackStep when neither tells.
RecordLayout LayoutOf(const XmlNode& Record, const std::string& FallbackStep);

// Lays out Node (not yet in a tree) as the file does, its start tag at
// Indent: the whitespace between elements is written anew (not in mixed
// content, nor under xml:space="preserve").
void LayOut(const XmlNode& Node, const RecordLayout& Layout, const std::string& Indent);

// Makes Old (a record of the dictionary document) hold what Edited holds
// (a record parsed apart; its nodes move into Old's document). Attributes
// that changed are set or removed; children are matched by their content
// (whitespace that only lays out is no content), so an unchanged child
// stays the node it was, a changed one of the same name is merged in
// turn, and removed and new children go with the whitespace of their
// line. Every element whose start tag or list of children changed is noted
// in Edits. False, touching nothing, when the two are not the same element.
bool MergeRecord(const XmlNode& Old, const XmlNode& Edited, DictEdits& Edits);

// Puts Record (not yet in a tree) into Parent after its last element
// child, on a line of its own as that child stands and laid out like it
// (into an empty Parent at the end, a step deeper than Parent's line).
// Parent is noted as changed in Edits.
void AppendRecordLikeSiblings(const XmlNode& Parent, const XmlNode& Record, DictEdits& Edits);
// Puts Record (not yet in a tree) right after Sibling, on a line of its own
// as Sibling stands and laid out like it. Sibling's parent is noted as
// changed in Edits.
void PlaceRecordAfter(const XmlNode& Sibling, const XmlNode& Record, DictEdits& Edits);

}  // namespace gs::dict
