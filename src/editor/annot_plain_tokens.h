// The tokens of a document whose text already reads exactly as the XML
// layer's serialiser writes it, found without building a document tree.
//
// A rule line sets ana values on tokens and the document is written back
// as the serialiser writes it. For a text in that written form, the same
// result is the text itself with the ana attributes put into the token
// start tags: no tree of a million nodes is built, walked, written and
// freed. ReadPlainTokens accepts only texts it can prove to be in that
// form and refuses every other (the caller then takes the tree).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace gs::annot {

// A w, pc or seg element of the TEI namespace: where its start tag ends
// (the '>' or the "/>"), where the value of an ana attribute it already
// has starts (kNoAna without one) and its text.
struct PlainToken {
  static constexpr uint32_t kNoAna = UINT32_MAX;
  uint32_t tagEnd;
  uint32_t anaValue;
  std::string_view text;
};

struct PlainTokens {
  std::vector<PlainToken> tokens;
  // Texts that held references, decoded (the tokens' views point here;
  // a deque keeps them in place as it grows).
  std::deque<std::string> decoded;
};

// The tokens of Text in document order, or false when Text is not (or
// might not be) in the serialiser's written form: a document type,
// references other than &amp; &lt; &gt; (and &quot; in attribute values),
// a '>' in text or in an attribute value, a tab or a line break in an
// attribute value, single quotes, any blank in a tag but one before each
// attribute, a namespace declaration after an attribute (or one the
// serialiser writes otherwise), an element opened and closed with nothing
// between, two CDATA sections in a row, a processing instruction whose
// data is not set off by one blank, anything but one line break between
// top-level parts, or a token holding anything but text. Well-formedness
// is not checked here.
bool ReadPlainTokens(std::string_view Text, PlainTokens& Out);

// Text with the ana values put in: a value given for token k (Values[k]
// not null) replaces the value of its ana attribute or becomes its last
// attribute, escaped as the serialiser escapes attribute values.
std::string WithAnaValues(std::string_view Text, const std::vector<PlainToken>& Tokens,
                          const std::vector<const std::string*>& Values);

}  // namespace gs::annot
