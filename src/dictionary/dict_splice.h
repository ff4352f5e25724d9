// A dictionary document written back as the file it was read from: what
// is as it was read keeps its bytes, only the records that changed are
// written anew.
#pragma once

#include <string>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "lz_xml.h"

namespace gs::dict {

// What changed in a dictionary document since it was read (with its
// element ends recorded): elements whose list of children changed (or the
// value of a text child), and elements whose attributes changed.
struct DictEdits {
  std::unordered_set<const void*> childrenChanged;
  // Elements whose start tag changed, with the attributes set or removed.
  std::unordered_map<const void*, std::set<std::string>> attributesChanged;
  void clear() {
    childrenChanged.clear();
    attributesChanged.clear();
  }
};

// The text of Dict as Original (the text it was read from) with the edits
// applied: unchanged elements, the tags of elements whose children
// changed (their changed attributes edited in place) and everything
// outside the root element are copied from Original; new elements and the
// text between the children of a changed element are written by the XML
// layer. Empty when the
// result would not read back as Dict (an edit that was not noted), so
// that the caller writes the whole document instead.
std::string SplicedDictText(const XmlDocument& Dict, const std::string& Original, const DictEdits& Edits);

}  // namespace gs::dict
