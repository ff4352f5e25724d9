// XML and plain-text file work shared by the pane routines: parsing and
// writing that keep whitespace where it counts, the parser's message, and
// reading a file into a pane.
#pragma once

#include <string>

#include "lz_xml.h"

class TSynEdit;
class TSynEditLines;
class TStringList;

// Parses like the XML layer (whitespace-only text dropped except under
// xml:space="preserve") but also keeps whitespace-only text inside xsl:text,
// whose content is a stylesheet's output.
gs::XmlDocument ParseKeepingSignificantWhitespace(const std::string& Xml);
gs::XmlDocument LoadKeepingSignificantWhitespace(const std::string& FilePath);
// Prefix + CR LF + reason + ": " + line + " " + position.
std::string NotWellFormedMessage(const std::string& Prefix, const gs::XmlParseError& Error);
// Reads the file into the pane as plain text; a file that cannot be read
// is reported and leaves the pane. True when read.
bool LoadPlainText(TSynEdit* Pane, const std::string& FilePath);

// Saves the text (lines joined with CR LF) as XML, without the layer's own
// confirmation but with whitespace kept as ParseKeepingSignificantWhitespace
// keeps it, then says "Saved to " + FilePath. Text that does not parse is
// refused with "Input is not wellformed." and writes nothing; a failed
// write throws gs::Error. True when the file was written.
bool Syn_SaveXML(const TStringList& Lines, const std::string& FilePath);
bool Syn_SaveXML(const TSynEditLines& Lines, const std::string& FilePath);
// The saving part of Syn_SaveXML for a document already parsed: makes the
// folder, writes the file and says "Saved to " + FilePath.
void SaveXmlDocument(const gs::XmlDocument& Doc, const std::string& FilePath);
