// Reading and changing XML markup in raw text, without a parser: tags and
// their kinds, element names, the element around a caret, and removing tags,
// elements and attributes. The editors call these on every caret move, often
// on text that is not well-formed while the user types, so each routine only
// looks at the part of the text it needs and keeps no state between calls.
//
// Positions are 1-based byte positions into the UTF-8 text, except in the
// caret routines IsInTag, IsInTag_, IsInAttributeValue_ and the column of
// GetXPath_: there they count UTF-16 code units, as the editor panes count
// their columns (a character outside the BMP counts two).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Tags and names

// Kind of a tag text once its blanks are removed: KNoTag, KEndTag,
// KEmptyTag, KCommentTag (comments, processing instructions, declarations)
// or KStartTag.
int16_t TagType(const std::string& Tag);
// The tag that contains position J, from its "<" through its ">"; empty when
// J is not inside a tag or stands on the ">".
std::string TagFromPos(const std::string& S, int J);
std::string TagFromPos(const std::string& S, int J, int16_t& Type);
// The tag that begins at position J (a "<"), a comment through its "-->".
// Empty when a second "<" comes before any ">". The last character of S is
// never read: a tag that runs to the end of S is closed with ">".
std::string GetTagFromInitialPos(const std::string& S, int J);
// The element name of a tag text (also of its end and empty tags); the
// target of a processing instruction.
std::string ElementName(std::string_view S);
// S begins with "<" and ends with ">"; for Type KEndTag, KEmptyTag or
// KStartTag it must also be of that kind.
bool IsTag(const std::string& S, int Type);
// The last step of an XPath without its predicates ("a//b" stays whole).
std::string GetLastXPathElement(const std::string& XPath);

// Positions around the caret (-1: none)

// Going back from StartX - 1: the first "<" that opens no end tag.
int GetActEleStartPos(const std::string& Txt, int StartX);
// Going forward from StartX + 1: the first ">".
int GetActEleEndPos(const std::string& Txt, int StartX);
// The position just after the end tag that closes the element Ele whose
// start tag lies at or before StartX; nested Ele elements are counted.
int GetEleEndPos(const std::string& Txt, const std::string& Ele, int StartX);
// Going back from X (included), a "<" comes before any ">".
bool IsInTag(const std::string& S, int X);
// The "<" that opens the tag around X (the leftmost of several "<" with no
// ">" between them).
int IsInTag_(const std::string& S, int X);
// True when X lies inside a quoted attribute value of the tag around it
// (from the opening quote up to the last character before the closing
// one). Tag and Ele are the tag and its element name (set whenever X is in
// a tag); Name and Value the attribute, emptied otherwise.
bool IsInAttributeValue_(const std::string& S, int X, std::string& Tag, std::string& Ele, std::string& Name,
                         std::string& Value);
// The path of element names from the root to the element around the caret
// in line Y (from 0), column X (the position in that line of the character
// just before the caret). WithAttributes adds to each step its attribute
// tests, joined by " and ", and its position among preceding siblings of
// the same name: TEI[1]/text[1]/p[@n="2"][2]. Empty when nothing is open
// there or Y lies beyond the text.
std::string GetXPath_(const std::string& S, int X, int Y, bool WithAttributes);

// Element content

// Splits the text of one element into StartTag, EndTag ("</name>") and the
// content between them; a text that does not begin with "<" is all content
// and leaves StartTag and EndTag as they were. Dots and colons inside tags
// of the content come back protected (MakeReplaceSafe).
std::string GetEleContents(const std::string& Tag, std::string& StartTag, std::string& EndTag);
// Inside tags, "." becomes "#dot#" and ":" becomes "#2dot#", so that
// sentence separators and punctuation are not seen in markup.
std::string MakeReplaceSafe(const std::string& S);
// Undoes MakeReplaceSafe.
std::string RestoreContents(const std::string& Cont);

// Removing markup

// S without every stretch from a "<" through the next ">" (a "<" with no
// ">" after it drops the rest).
std::string DelAllTags(const std::string& S);
// The same appended to Out.
void AppendWithoutTags(std::string_view S, std::string& Out);
// S without the tags of the comma-separated element names in Tags (names
// compared exactly, not trimmed); the elements' content stays.
std::string DelTags(const std::string& S, const std::string& Tags);
// S without every element named Tag and its content, nested ones included.
std::string DelElement(const std::string& S, const std::string& Tag);
// DelElement for each comma-separated name in Eles, in order.
std::string DelElements(const std::string& S, const std::string& Eles);
// In without every attribute Name="..." written with a blank in front (so
// xml:id stays when Name is id).
std::string S_DelAttrs(const std::string& Name, const std::string& In);
// S escaped to stand as the text content of an element: "&", "<", ">".
std::string MakeXmlSafe(const std::string& S);
// The ">" that closes the markup opened at Lt, quoted values skipped (and,
// in a document type declaration, its internal subset); npos when the text
// ends first.
size_t MarkupEnd(std::string_view Text, size_t Lt);
// S escaped to stand as an attribute value in double quotes, as the
// document writer escapes one: "&", "<", ">", '"', tab, CR and LF. Safe in
// element content as well, for a value a template may put in either place.
std::string MakeXmlAttributeSafe(const std::string& S);
