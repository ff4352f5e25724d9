// What the new-dictionary wizard does to its texts, without widgets: the
// language lists and their codes, the values written into the dictionary
// and its profile, and the stylesheet's form on disk and in the editor.
#pragma once

#include <string>
#include <vector>

#include "lz_xml.h"

namespace gs {

// The texts a language selector offers, one per language list.
std::vector<std::string> IsoListSelectorTexts();
// The file under data/lang_lists/ that a language selector's text names;
// empty for a text that names none.
std::string IsoListFileName(const std::string& SelectorText);

// The language code of a line of a language list: the line is split at its
// first "="; a selector whose text starts with "ISO" (any case) lists the
// code first, the others last. Trimmed; empty for a line without "=".
std::string IsoCodeOfLine(const std::string& Line, const std::string& SelectorText);

// The header values the wizard writes into a new dictionary.
struct NewDictHeader {
  std::string name, author, publisher, pubPlace;
  std::string sourceLanguage;  // code; empty removes the attribute
};

// Dictionary writes the values into the first title, author, publisher and
// pubPlace that the dictionary has and the source code into the ident of
// its first language marked n="objectLanguage" (or, as older templates
// have it, role="objectLanguage"); the text keeps its layout and its XML
// declaration as written.
// False (with the parse error) when the text does not parse; Out is then
// not touched.
bool AssignNewDictHeader(const std::string& Dictionary, const NewDictHeader& Header, std::string& Out,
                         XmlParseError& Error);

// The values ActualiseDictProfile writes into a profile; an empty value
// leaves its feature as the profile has it.
struct DictProfileValues {
  std::string DictName, DictFileName, LangLabel, AutoKeyTranslation, CreateDate, DisplayStringTemplate, EditorFont,
      EditorFontsSize, EntryStyleFileName, MaxUnderscoresInID, RequestContentType, RequestTransferEncoding,
      SenseIDTemplate, IDXPath;
};

// Writes the values into the profile text In (TEI feature structures,
// addressed as //tei:f[@name="..."]): the value attribute of the binary
// and numeric features, the text of the string features; "{dictName}" in
// the first title becomes the name; the placeholder change record dated
// 2021-01-01 becomes "Created" on CreateDate. The text keeps its layout
// and its XML declaration as written.
// True with the new text in Out when the result is well-formed.
bool ActualiseDictProfile(const std::string& In, const DictProfileValues& Values, std::string& Out);

// The profile after the values: "{iso_source}", "{iso_target}" and
// "{dictAcronym}" (the acronym of the dictionary's name and ".") filled in,
// each value escaped for XML text and attribute values.
std::string FillProfileMarkers(const std::string& Profile, const std::string& IsoSource, const std::string& IsoTarget,
                               const std::string& DictName);

// The profile file beside a dictionary file: its extension (".xml" in any
// case, or another one such as ".tei") becomes "_xprofile.xml".
std::string DictProfilePath(const std::string& DictPath);

// An entry stylesheet as it is saved: the first line holding
// "<xsl:stylesheet" gets xml:space="preserve" before each version="1.0"
// unless the line has it already.
std::string DictXSLForSaving(const std::string& XSL);
// An entry stylesheet for editing: every ' xml:space="preserve"' removed.
std::string DictXSLForEditing(const std::string& XSL);

}  // namespace gs
