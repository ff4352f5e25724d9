// A dictionary document written back as the file it was read from: what
// is as it was read keeps its bytes, only the records that changed are
// written anew.
#pragma once

#include <string>
#include <unordered_set>

#include "lz_xml.h"

namespace gs::dict {

// What changed in a dictionary document since it was read (with its
// element ends recorded): elements whose list of children changed, and
// elements that are to be written anew as a whole (their own tag changed).
struct DictEdits {
  std::unordered_set<const void*> childrenChanged;
  std::unordered_set<const void*> rewritten;
  void clear() {
    childrenChanged.clear();
    rewritten.clear();
  }
};

// The text of Dict as Original (the text it was read from) with the edits
// applied: unchanged elements, the tags of elements whose children
// changed and everything outside the root element are copied from
// Original; new and rewritten elements and the text between the children
// of a changed element are written by the XML layer. Empty when the
// result would not read back as Dict (an edit that was not noted), so
// that the caller writes the whole document instead.
std::string SplicedDictText(const XmlDocument& Dict, const std::string& Original, const DictEdits& Edits);

}  // namespace gs::dict
