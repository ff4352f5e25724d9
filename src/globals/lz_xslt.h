// XSLT 1.0 over files and texts, XML-schema validation of TEI text,
// re-indenting XML text by its tag nesting, and laying out a dictionary
// entry through the stylesheet xsl/format_dict_entry.xsl.
//
// Stylesheets run with EXSLT and msxsl:node-set. They may read local files
// (xsl:import, xsl:include and, where the stylesheet document allows it,
// document()), but may not write files, create folders or reach the
// network: such an instruction fails the transformation. A run can be
// confined to reading files in given folders (XsltReadConfinement).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lz_xml.h"

// Transforms the file Fn_Xml with the stylesheet file Fn_Xsl; document()
// is not allowed here. The output follows the stylesheet's xsl:output
// (method, declaration, indentation), always written as UTF-8. A file or
// stylesheet that does not parse or compile, and any error during the
// transformation, throw gs::Error with the processor's message.
std::string X_Transform_Doc(const std::string& Fn_Xml, const std::string& Fn_Xsl);
// The same over two texts; the stylesheet may read documents with
// document().
std::string X_Transform_Text(const std::string& Xml, const std::string& Xsl);
// The same with the source's whitespace-only text kept when KeepWhitespace
// (output written to files keeps "<hi>a</hi> <hi>b</hi>" apart).
std::string X_Transform_Text(const std::string& Xml, const std::string& Xsl, bool KeepWhitespace);

// Validates Tei against the schema document XSD (the schema is compiled
// from the file it was loaded from, so that its imports resolve, and kept
// compiled until that file's size or modification time changes). A root
// element without a default namespace is validated as a TEI element.
// Returns "Valid" (Line and LinePos -1), "Problem with schema" (-1, -1)
// when the schema cannot be compiled, or the first error: its reason
// without "{TEI namespace}", CR LF, line, ":", position and the source line.
// Line counts the lines of Tei from 1; LinePos counts UTF-16 code units.
std::string X_ValidTei(const std::string& Tei, const gs::XmlDocument& XSD, int32_t& Line, int32_t& LinePos);

namespace gs {

// While it lives, stylesheets compiled and run on the calling thread read
// files only inside Folders (and their subfolders, symbolic links
// resolved): an xsl:import, xsl:include or document() of any other file
// fails the transformation with a message naming the file. Confinements
// do not nest: the innermost one holds until it ends.
class XsltReadConfinement {
 public:
  explicit XsltReadConfinement(const std::vector<std::string>& Folders);
  ~XsltReadConfinement();
  XsltReadConfinement(const XsltReadConfinement&) = delete;
  XsltReadConfinement& operator=(const XsltReadConfinement&) = delete;

 private:
  const std::vector<std::string>* previous_;
  std::vector<std::string> folders_;
};

// An XML schema ready for checking many files one after the other (a
// compile of the TEI schema costs far more than a file's check).
class SchemaValidator {
 public:
  // The compiled schema document XSD (compiled from the file it was loaded
  // from, so that its imports resolve, and shared with X_ValidTei while the
  // file is unchanged); a null or unusable one leaves Usable false.
  explicit SchemaValidator(const XmlDocument& XSD);
  ~SchemaValidator();
  SchemaValidator(const SchemaValidator&) = delete;
  SchemaValidator& operator=(const SchemaValidator&) = delete;

  bool Usable() const;
  // Reads the file as it stands (whitespace kept) and, with a usable
  // schema, validates it. True when it passes; otherwise Error describes
  // the first problem: a missing, unreadable or ill-formed file gives its
  // parse error; an invalid one the validity error with the reason
  // without "{TEI namespace}", its line and its position (UTF-16 code
  // units from 1). Any thread may call it, one call at a time: a batch
  // run checks its files beside the user-interface thread.
  bool CheckFile(const std::string& Path, XmlParseError& Error) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace gs

namespace gs {

// Compiles the schema file Path ahead of its use, so that SchemaValidator
// and X_ValidTei find it compiled while the file is unchanged. Any thread
// may call it: a long compile can run beside the user-interface thread.
void CompileSchemaFile(const std::string& Path);
// True when the schema file Path, as it stands, is compiled and ready.
bool SchemaFileCompiled(const std::string& Path);
// Starts compiling the schema file Path on a pooled helper thread and
// returns at once; whoever needs the schema meanwhile waits only for the
// rest of that compile.
void StartCompilingSchemaFile(const std::string& Path);
// True when the schema file Path, as it stands, is compiled or its compile
// is under way.
bool SchemaFileCompiledOrUnderWay(const std::string& Path);
// True when the XML text that Start begins holds a TEI document: its
// root element is in the TEI namespace, or is TEI or teiCorpus without a
// namespace. Start may stop anywhere after the root's start tag.
bool RootIsTei(std::string_view Start);
// Frees the compiled form of every schema file whose compile has ended
// (a validation that holds one ends with it first) and gives the memory
// back to the system; the next need compiles the file again. Any thread
// may call it.
void ReleaseCompiledSchemaFiles();

}  // namespace gs

// S re-indented line by line (XmlLineIndenter with three blanks a level).
// Every line ends with CR LF.
std::string IndentXML(const std::string& S);

// Re-indents XML text one line after the other by its tag nesting: a line
// is trimmed and preceded by Width blanks for each element open before it
// (one level less for a line that begins with an end tag); a blank line
// becomes empty. Start tags open an element and end tags close one (the
// names are not compared); a comment is read whole, so that markup inside
// it counts for nothing. With KeepExamples the lines inside a TEI example
// (egXML) and the line of its end tag keep their own layout.
class XmlLineIndenter {
 public:
  XmlLineIndenter(int Width, bool KeepExamples) : width_(Width), keepExamples_(KeepExamples) {}
  // Appends Line re-indented to Out; its tags count for the lines after it.
  void AppendIndented(std::string& Out, std::string_view Line);

 private:
  const int width_;
  const bool keepExamples_;
  int depth_ = 0;
  bool inExample_ = false;
};

// The dictionary entry S laid out one element a line and indented. When
// the stylesheet is missing, the transformation fails or its result is not
// well-formed, a message says why and S comes back unchanged.
std::string FormatDictEntry(const std::string& S);
