// Reading a text's markup as it streams past, building no tree: the parse
// of loadXML with all its limits and checks, reporting to the caller what
// it meets in the text's own markup.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lz_xml.h"

namespace gs {

// What a streaming parse meets, in the order of the text. Views are valid
// during the call only. Nothing inside an entity's replacement text is
// reported: the reference itself is.
class XmlTextEvents {
 public:
  using Declarations = std::vector<std::pair<std::string_view, std::string_view>>;  // prefix ("" default), uri

  virtual ~XmlTextEvents() = default;
  // An element's start tag: its namespace (empty: none), prefix as written
  // (empty: none), local name and the namespace declarations it makes.
  virtual void ElementStarts(std::string_view uri, std::string_view prefix, std::string_view localName,
                             const Declarations& declarations) = 0;
  // An element's end: End is the byte offset in the text just past its end
  // tag (the ">" of "</a>" or of "<a/>").
  virtual void ElementEnds(size_t End) = 0;
  // Character data as a text node holds it (line breaks as LF, references
  // to characters resolved); one text node may come in several pieces.
  virtual void Characters(std::string_view chars) = 0;
  // Anything else in an element's content: CDATA, comment, processing
  // instruction, entity reference.
  virtual void OtherContent() = 0;
};

// Parses UTF-8 text as loadXML does (same limits, namespaces included) and
// reports its markup to Events as it goes. errorCode 0: the text is
// well-formed; else the events stopped somewhere before the error.
XmlParseError StreamXmlText(const std::string& utf8, XmlTextEvents& Events);

}  // namespace gs
