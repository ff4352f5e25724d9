#include "lz_xslt.h"

#include "lz_files.h"

#include <QThreadPool>
#include <libexslt/exslt.h>
#include <cstring>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>
#include <libxslt/documents.h>
#include <libxslt/extensions.h>
#include <libxslt/extra.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <sys/stat.h>

#include <cstdarg>
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "lz_doctext.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_types.h"
#include "lz_xml_loader.h"
#include "lz_xmltext.h"

namespace {

constexpr int KIndentWidth = 3;
const char* const KMsxslNamespace = "urn:schemas-microsoft-com:xslt";

// ---- messages of libxml2 and libxslt ------------------------------------

class ErrorCollector;
// libxslt keeps one message handler for the whole process, libxml2 one per
// thread. libxslt's is set once (XsltMessagesToThread) to hand each
// message to the collector of the thread that reports it, so that runs on
// several threads at once (an outline left to run out after Stop beside
// the next one) neither mix their messages nor leave a finished run's
// collector behind as the handler.
thread_local ErrorCollector* ThreadCollector = nullptr;

// While it lives, the messages libxml2 and libxslt report on the calling
// thread go into this collector instead of standard error; the previous
// handlers come back afterwards.
class ErrorCollector {
 public:
  ErrorCollector()
      : prevThreadCollector_(ThreadCollector),
        prevGeneric_(xmlGenericError),
        prevGenericCtx_(xmlGenericErrorContext),
        prevStructured_(xmlStructuredError),
        prevStructuredCtx_(xmlStructuredErrorContext) {
    ThreadCollector = this;
    xmlSetGenericErrorFunc(this, &ErrorCollector::OnText);
    xmlSetStructuredErrorFunc(this, &ErrorCollector::OnStructured);
  }
  ~ErrorCollector() {
    ThreadCollector = prevThreadCollector_;
    xmlSetGenericErrorFunc(prevGenericCtx_, prevGeneric_);
    xmlSetStructuredErrorFunc(prevStructuredCtx_, prevStructured_);
  }
  ErrorCollector(const ErrorCollector&) = delete;
  ErrorCollector& operator=(const ErrorCollector&) = delete;

  static void OnText(void* ctx, const char* msg, ...) {
    va_list args;
    va_start(args, msg);
    static_cast<ErrorCollector*>(ctx)->Append(msg, args);
    va_end(args);
  }
  static void OnStructured(void* ctx, xmlErrorPtr error) {
    if (error && error->message) static_cast<ErrorCollector*>(ctx)->text_ += error->message;
  }
  // libxslt's handler: the message goes to the reporting thread's
  // collector, or nowhere when that thread collects none.
  static void OnXsltText(void*, const char* msg, ...) {
    if (ThreadCollector == nullptr) return;
    va_list args;
    va_start(args, msg);
    ThreadCollector->Append(msg, args);
    va_end(args);
  }

  std::string Text() const {
    const size_t b = text_.find_first_not_of(" \t\r\n");
    const size_t e = text_.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : text_.substr(b, e - b + 1);
  }

 private:
  void Append(const char* msg, va_list args) {
    char buffer[1024];
    vsnprintf(buffer, sizeof buffer, msg, args);
    text_ += buffer;
  }

  std::string text_;
  ErrorCollector* prevThreadCollector_;
  xmlGenericErrorFunc prevGeneric_;
  void* prevGenericCtx_;
  xmlStructuredErrorFunc prevStructured_;
  void* prevStructuredCtx_;
};

// While it lives, libxml2 reports nothing of the calling thread's work to
// standard error. libxml2 keeps these handlers per thread; libxslt's one
// handler for the whole process is left alone, so that this may be used
// beside the user-interface thread.
class ThreadErrorsQuiet {
 public:
  ThreadErrorsQuiet()
      : prevGeneric_(xmlGenericError),
        prevGenericCtx_(xmlGenericErrorContext),
        prevStructured_(xmlStructuredError),
        prevStructuredCtx_(xmlStructuredErrorContext) {
    xmlSetGenericErrorFunc(nullptr, &Ignore);
    xmlSetStructuredErrorFunc(nullptr, &IgnoreStructured);
  }
  ~ThreadErrorsQuiet() {
    xmlSetGenericErrorFunc(prevGenericCtx_, prevGeneric_);
    xmlSetStructuredErrorFunc(prevStructuredCtx_, prevStructured_);
  }
  ThreadErrorsQuiet(const ThreadErrorsQuiet&) = delete;
  ThreadErrorsQuiet& operator=(const ThreadErrorsQuiet&) = delete;

 private:
  static void Ignore(void*, const char*, ...) {}
  static void IgnoreStructured(void*, xmlErrorPtr) {}
  xmlGenericErrorFunc prevGeneric_;
  void* prevGenericCtx_;
  xmlStructuredErrorFunc prevStructured_;
  void* prevStructuredCtx_;
};

// ---- the XSLT processor -------------------------------------------------

xsltDocLoaderFunc LibxsltLoader = nullptr;

// While libxslt loads a document, the document itself is read once, and
// nothing it would pull in: its DTD and external entities are refused.
struct DocumentBeingLoaded {
  xmlExternalEntityLoader loaderBefore = nullptr;
  const char* uri = nullptr;
  bool read = false;
};
// Per thread: each thread loads its own documents.
thread_local DocumentBeingLoaded Loading;

xmlParserInputPtr DocumentItselfOnly(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (Loading.read || url == nullptr || Loading.uri == nullptr || strcmp(url, Loading.uri) != 0) return nullptr;
  Loading.read = true;
  return Loading.loaderBefore(url, id, ctxt);
}

// The folders a confined run may read from (canonical paths); none when
// the thread's runs are not confined.
thread_local const std::vector<std::string>* ConfinedFolders = nullptr;

// A relative name a confined run reads (document('entries.xml') in a
// stylesheet made from text, which has no address of its own) names a file
// in the document's folder, the first confined folder, not in the
// program's working folder.
std::string InConfinedFolder(const char* uri) {
  const std::string name = uri ? uri : "";
  if (ConfinedFolders == nullptr || ConfinedFolders->empty() || name.empty() || name[0] == '/' ||
      name.find(':') != std::string::npos)
    return name;
  return ConfinedFolders->front() + "/" + name;
}

// Every document libxslt loads itself (imported and included stylesheets,
// document()) is read without network access and without its external DTD
// or external entities, local files included.
xmlDocPtr LoadWithoutNetwork(const xmlChar* uri, xmlDictPtr dict, int options, void* ctxt, xsltLoadType type) {
  const std::string name = InConfinedFolder(reinterpret_cast<const char*>(uri));
  const DocumentBeingLoaded outer = Loading;
  Loading = {gs::ThreadEntityLoader::Current(), name.c_str(), false};
  xmlDocPtr doc = nullptr;
  {
    const gs::ThreadEntityLoader itselfOnly(DocumentItselfOnly);
    const int own = (options | XML_PARSE_NONET) & ~(XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID);
    doc = LibxsltLoader(BAD_CAST name.c_str(), dict, own, ctxt, type);
  }
  Loading = outer;
  return doc;
}

// A refused access ends the transformation with an error (libxslt's own
// refusal only skips the instruction); while a stylesheet is compiled there
// is no transformation and libxslt fails the import itself.
int Refuse(xsltTransformContextPtr ctxt, const char* what, const char* value) {
  if (ctxt) {
    xsltTransformError(ctxt, nullptr, nullptr, "%s is not allowed: %s\n", what, value ? value : "");
    ctxt->state = XSLT_STATE_STOPPED;
  }
  return 0;
}
int RefuseReadFile(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value) {
  return Refuse(ctxt, "Reading a document", value);
}

// Reading is free unless the thread's runs are confined; a confined run
// reads inside its folders only. While a stylesheet is compiled there is
// no transformation context: the message goes to the collected errors.
int CheckReadFile(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value) {
  if (ConfinedFolders == nullptr) return 1;
  const std::string path = gs::ResolvedPath(InConfinedFolder(value));
  for (const std::string& folder : *ConfinedFolders)
    if (gs::LiesInside(path, folder)) return 1;
  const char* why = "Reading a file outside the document's folder";
  if (ctxt == nullptr) xsltTransformError(nullptr, nullptr, nullptr, "%s is not allowed: %s\n", why, value ? value : "");
  return Refuse(ctxt, why, value);
}
int RefuseWriteFile(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value) {
  return Refuse(ctxt, "Writing a file", value);
}
int RefuseCreateDirectory(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value) {
  return Refuse(ctxt, "Creating a folder", value);
}
int RefuseNetwork(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value) {
  return Refuse(ctxt, "Network access", value);
}

xsltSecurityPrefsPtr NewSecurityPrefs(bool readFiles) {
  xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, &RefuseWriteFile);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, &RefuseCreateDirectory);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, &RefuseNetwork);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, &RefuseNetwork);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, readFiles ? &CheckReadFile : &RefuseReadFile);
  return prefs;
}

struct XsltSetup {
  xsltSecurityPrefsPtr withDocumentFunction;
  xsltSecurityPrefsPtr withoutDocumentFunction;
};

// Set up once for the process: EXSLT, msxsl:node-set, the security rules
// (the default ones apply while stylesheets are compiled) and the loader.
const XsltSetup& Xslt() {
  static const XsltSetup setup = [] {
    xmlInitParser();
    xsltSetGenericErrorFunc(nullptr, &ErrorCollector::OnXsltText);
    exsltRegisterAll();
    xsltRegisterExtModuleFunction(BAD_CAST "node-set", BAD_CAST KMsxslNamespace, xsltFunctionNodeSet);
    XsltSetup s{NewSecurityPrefs(true), NewSecurityPrefs(false)};
    xsltSetDefaultSecurityPrefs(s.withDocumentFunction);
    LibxsltLoader = xsltDocDefaultLoader;
    xsltSetLoaderFunc(&LoadWithoutNetwork);
    return s;
  }();
  return setup;
}

std::string ParseFailure(const char* what, const gs::XmlDocument& doc) {
  const gs::XmlParseError e = doc.parseError();
  return std::string(what) + " does not parse: " + e.reason + " (line " + Int2Str(e.line) + ", position " +
         Int2Str(e.linepos) + ")";
}

// Our texts are UTF-8: an other output encoding named by xsl:output (in the
// stylesheet or one it imports) gives way to UTF-8.
void OutputAsUtf8(xsltStylesheetPtr sheet) {
  const xmlChar* encoding = nullptr;
  XSLT_GET_IMPORT_PTR(encoding, sheet, encoding)
  if (encoding == nullptr || xmlStrcasecmp(encoding, BAD_CAST "UTF-8") == 0) return;
  if (sheet->encoding) xmlFree(sheet->encoding);
  sheet->encoding = xmlStrdup(BAD_CAST "UTF-8");
}

using CompiledSheet = std::shared_ptr<xsltStylesheet>;

// Compiles the parsed stylesheet Style; libxslt takes over the document it
// compiles, so it gets a copy.
CompiledSheet Compile(const gs::XmlDocument& style, const ErrorCollector& errors) {
  xmlDocPtr styleCopy = xmlCopyDoc(style.rawDoc(), 1);
  xsltStylesheetPtr compiled = styleCopy ? xsltParseStylesheetDoc(styleCopy) : nullptr;
  if (compiled == nullptr) {
    if (styleCopy) xmlFreeDoc(styleCopy);
    throw gs::Error("Stylesheet does not compile: " + errors.Text());
  }
  OutputAsUtf8(compiled);
  return CompiledSheet(compiled, xsltFreeStylesheet);
}

std::string Apply(const gs::XmlDocument& source, xsltStylesheetPtr sheet, bool documentFunction,
                  ErrorCollector& errors) {
  const XsltSetup& setup = Xslt();
  xsltTransformContextPtr ctxt = xsltNewTransformContext(sheet, source.rawDoc());
  if (ctxt == nullptr) throw gs::Error("Transformation could not start: " + errors.Text());
  xsltSetCtxtSecurityPrefs(documentFunction ? setup.withDocumentFunction : setup.withoutDocumentFunction, ctxt);
  xsltSetTransformErrorFunc(ctxt, &errors, &ErrorCollector::OnText);
  xmlDocPtr result = xsltApplyStylesheetUser(sheet, source.rawDoc(), nullptr, nullptr, nullptr, ctxt);
  const bool failed = result == nullptr || ctxt->state != XSLT_STATE_OK;
  xsltFreeTransformContext(ctxt);
  if (failed) {
    if (result) xmlFreeDoc(result);
    const std::string why = errors.Text();
    throw gs::Error("Transformation failed: " + (why.empty() ? std::string("no result") : why));
  }

  xmlChar* buffer = nullptr;
  int length = 0;
  const int saved = xsltSaveResultToString(&buffer, &length, result, sheet);
  xmlFreeDoc(result);
  std::string out = buffer ? std::string(reinterpret_cast<const char*>(buffer), length) : std::string();
  xmlFree(buffer);
  if (saved != 0) throw gs::Error("Transformation output could not be written: " + errors.Text());
  return out;
}

std::string Transform(const gs::XmlDocument& source, const gs::XmlDocument& style) {
  Xslt();
  ErrorCollector errors;
  if (!X_IsLoaded(style)) throw gs::Error(ParseFailure("Stylesheet", style));
  if (!X_IsLoaded(source)) throw gs::Error(ParseFailure("Source", source));
  const CompiledSheet sheet = Compile(style, errors);
  return Apply(source, sheet.get(), style.getProperty("AllowDocumentFunction") == "true", errors);
}

// ---- schema validation --------------------------------------------------

const std::string KValid = "Valid";
const std::string KProblemWithSchema = "Problem with schema";

struct FirstError {
  bool found = false;
  std::string message;
  int line = 0;
  int column = 0;
  xmlNodePtr node = nullptr;
};

void KeepFirstError(void* ctx, xmlErrorPtr error) {
  auto* first = static_cast<FirstError*>(ctx);
  if (first->found || error == nullptr || error->level < XML_ERR_ERROR) return;
  first->found = true;
  first->message = error->message ? error->message : "";
  first->line = error->line;
  first->column = error->int2;
  first->node = static_cast<xmlNodePtr>(error->node);
}

void IgnoreError(void*, xmlErrorPtr) {}

// The schema, compiled from its file (so that its imports resolve against
// that folder), or from a copy of a document made from text. Imports are
// never fetched from the network.
class CompiledSchema {
 public:
  explicit CompiledSchema(const std::string& path) {
    const gs::ThreadEntityLoader noNetwork(xmlNoNetExternalEntityLoader);
    Compile(xmlSchemaNewParserCtxt(path.c_str()));
  }
  explicit CompiledSchema(xmlDocPtr doc) {
    if (doc == nullptr || xmlDocGetRootElement(doc) == nullptr) return;
    const gs::ThreadEntityLoader noNetwork(xmlNoNetExternalEntityLoader);
    copy_ = xmlCopyDoc(doc, 1);
    if (copy_) Compile(xmlSchemaNewDocParserCtxt(copy_));
  }
  ~CompiledSchema() {
    if (schema_) xmlSchemaFree(schema_);
    if (copy_) xmlFreeDoc(copy_);
  }
  CompiledSchema(const CompiledSchema&) = delete;
  CompiledSchema& operator=(const CompiledSchema&) = delete;

  xmlSchemaPtr get() const { return schema_; }

 private:
  void Compile(xmlSchemaParserCtxtPtr parser) {
    if (!parser) return;
    xmlSchemaSetParserStructuredErrors(parser, &IgnoreError, nullptr);
    schema_ = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
  }

  xmlSchemaPtr schema_ = nullptr;
  xmlDocPtr copy_ = nullptr;
};

// Size and modification time of a file, to tell a changed file.
struct SchemaFileStamp {
  off_t size = 0;
  timespec modified{};
  bool operator==(const SchemaFileStamp& o) const {
    return size == o.size && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
  }
};

std::optional<SchemaFileStamp> StampOf(const char* path) {
  struct stat info {};
  if (stat(path, &info) != 0) return std::nullopt;
  return SchemaFileStamp{info.st_size, info.st_mtim};
}

// The compiled form of a schema file. Compiling a schema the size of
// tei_all.xsd costs far more than validating an entry against it, so the
// schema of a file is compiled once and reused while the file keeps its
// path, size and modification time; a schema that failed to compile is
// tried again next time. Any thread may ask (the session's first compile
// and a batch run work beside the user-interface thread): one that asks
// while the same file is being compiled waits for that compile instead of
// starting another.
using SharedSchema = std::shared_ptr<const CompiledSchema>;
struct SchemaOfFile {
  SchemaFileStamp stamp;
  std::shared_future<SharedSchema> compiled;
};
std::mutex schemaFilesGuard;
std::map<std::string, SchemaOfFile> schemaFiles;

// The cache's name for a schema file: its file name in its folder with
// symbolic links resolved. Imports resolve against that folder, so a path
// through a linked folder shares the compile of the folder itself.
std::string SchemaFileKey(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  char* real = realpath(folder.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string key = real;
  if (key.back() != '/') key += '/';
  key += path.substr(slash == std::string::npos ? 0 : slash + 1);
  free(real);
  return key;
}

// The compile of a schema file as one who needs it finds it: one already
// made or under way (Elsewhere) to wait for, or one this caller makes
// (Mine), which those who ask meanwhile wait for.
struct SchemaCompileClaim {
  std::string path;
  std::optional<SchemaFileStamp> stamp;
  std::shared_future<SharedSchema> elsewhere;
  std::shared_ptr<std::promise<SharedSchema>> mine;
};

SchemaCompileClaim ClaimSchemaCompile(const std::string& file) {
  SchemaCompileClaim claim;
  claim.path = SchemaFileKey(file);
  claim.stamp = StampOf(claim.path.c_str());
  claim.mine = std::make_shared<std::promise<SharedSchema>>();
  const std::lock_guard<std::mutex> lock(schemaFilesGuard);
  const auto known = schemaFiles.find(claim.path);
  if (known != schemaFiles.end() && claim.stamp && known->second.stamp == *claim.stamp) {
    claim.elsewhere = known->second.compiled;
    claim.mine.reset();
    return claim;
  }
  schemaFiles.erase(claim.path);
  if (claim.stamp) schemaFiles[claim.path] = {*claim.stamp, claim.mine->get_future().share()};
  return claim;
}

// Compiles the file of a claim of one's own and hands the result to those
// who wait for it.
SharedSchema CompileClaimed(const SchemaCompileClaim& claim) {
  // Those who waited get a failure too; the next one compiles again.
  const auto forget = [&] {
    const std::lock_guard<std::mutex> lock(schemaFilesGuard);
    const auto known = schemaFiles.find(claim.path);
    if (known != schemaFiles.end() && claim.stamp && known->second.stamp == *claim.stamp) schemaFiles.erase(known);
  };
  SharedSchema compiled;
  try {
    compiled = std::make_shared<const CompiledSchema>(claim.path);
  } catch (...) {
    forget();
    claim.mine->set_exception(std::current_exception());
    throw;
  }
  if (compiled->get() == nullptr) forget();
  claim.mine->set_value(compiled);
  return compiled;
}

SharedSchema CompiledSchemaOfFile(const std::string& file) {
  const SchemaCompileClaim claim = ClaimSchemaCompile(file);
  if (claim.elsewhere.valid()) return claim.elsewhere.get();
  return CompileClaimed(claim);
}

// True when the file as it stands has its compiled form ready.
bool SchemaOfFileReady(const std::string& file) {
  const std::string path = SchemaFileKey(file);
  const std::optional<SchemaFileStamp> stamp = StampOf(path.c_str());
  const std::lock_guard<std::mutex> lock(schemaFilesGuard);
  const auto known = schemaFiles.find(path);
  return known != schemaFiles.end() && stamp && known->second.stamp == *stamp &&
         known->second.compiled.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The compiled form of a schema document: of the file it was loaded from,
// or, for a document made from text, compiled for each call.
std::shared_ptr<const CompiledSchema> CompiledSchemaOf(const gs::XmlDocument& xsd) {
  const xmlDocPtr doc = xsd.isNull() ? nullptr : xsd.rawDoc();
  if (doc == nullptr || xmlDocGetRootElement(doc) == nullptr) return std::make_shared<const CompiledSchema>(static_cast<xmlDocPtr>(nullptr));
  if (doc->URL != nullptr) return CompiledSchemaOfFile(reinterpret_cast<const char*>(doc->URL));
  return std::make_shared<const CompiledSchema>(doc);
}

// Line n (from 1) of text, without its line break.
std::string LineOfText(std::string_view text, int n) {
  size_t start = 0;
  for (int line = 1; line < n; ++line) {
    const size_t br = text.find_first_of("\r\n", start);
    if (br == std::string_view::npos) return {};
    start = br + ((text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n') ? 2 : 1);
  }
  const size_t end = text.find_first_of("\r\n", start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// Where in its source line the node of a validity error begins: the start
// tag of an element, the name of an attribute; the line start otherwise.
int32_t ColumnOfNode(const std::string& line, xmlNodePtr node) {
  if (node == nullptr || node->name == nullptr) return 1;
  std::string name = reinterpret_cast<const char*>(node->name);
  if (node->ns && node->ns->prefix) name = std::string(reinterpret_cast<const char*>(node->ns->prefix)) + ":" + name;
  const size_t at =
      node->type == XML_ATTRIBUTE_NODE ? line.find(" " + name + "=") : line.find("<" + name);
  if (at == std::string::npos) return 1;
  // The column counts UTF-16 code units from 1.
  return gs::Utf16Length(std::string_view(line).substr(0, node->type == XML_ATTRIBUTE_NODE ? at + 1 : at)) + 1;
}

// A validity message without "{TEI namespace}" and its final line break.
std::string ValidityReason(const std::string& message) {
  std::string reason = R_("{" + TEI_NAMESPACE + "}", "", message);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  return reason;
}

std::string DescribeError(const std::string& reason, int32_t line, int32_t pos, const std::string& source) {
  return reason + L1 + Int2Str(line) + ":" + Int2Str(pos) + source;
}

// The text as it is validated: the plain declaration <?xml version="1.0"?>
// goes, leading and trailing whitespace goes (the lines it held are counted
// so that reported lines stay those of the caller's text), and a root
// element without a default namespace gets the TEI namespace, declared once
// right after its name.
std::string PrepareForValidation(const std::string& Tei, int& leadingLines) {
  // One copy of the text, with room for the declaration: documents are large.
  static const std::string declaration = "<?xml version=\"1.0\"?>";
  std::string t;
  t.reserve(Tei.size() + 64);
  size_t from = 0;
  for (size_t at = Tei.find(declaration); at != std::string::npos; at = Tei.find(declaration, from)) {
    t.append(Tei, from, at - from);
    from = at + declaration.size();
  }
  t.append(Tei, from, std::string::npos);
  size_t first = 0;
  leadingLines = 0;
  while (first < t.size() && static_cast<unsigned char>(t[first]) <= ' ') {
    if (t[first] == '\n' || (t[first] == '\r' && (first + 1 >= t.size() || t[first + 1] != '\n'))) ++leadingLines;
    ++first;
  }
  size_t last = t.size();
  while (last > first && static_cast<unsigned char>(t[last - 1]) <= ' ') --last;
  t.erase(last);
  t.erase(0, first);

  for (size_t pos = t.find('<'); pos != std::string::npos; pos = t.find('<', pos)) {
    const std::string tag = GetTagFromInitialPos(t, static_cast<int>(pos) + 1);
    if (tag.empty()) {
      ++pos;
      continue;
    }
    const int16_t kind = TagType(tag);
    if (kind != KStartTag && kind != KEmptyTag) {
      pos += tag.size();
      continue;
    }
    for (size_t x = tag.find("xmlns"); x != std::string::npos; x = tag.find("xmlns", x + 5)) {
      const size_t next = tag.find_first_not_of(" \t\r\n", x + 5);
      if (next != std::string::npos && tag[next] == '=') return t;  // a default namespace of its own
    }
    const std::string name = ElementName(tag);
    t.insert(pos + 1 + name.size(), " xmlns=\"" + TEI_NAMESPACE + "\"");
    return t;
  }
  return t;
}

// ---- formatting ---------------------------------------------------------

bool IsEntryStart(const std::string& s, size_t at) {
  static const std::string open = "<entry";
  if (s.compare(at, open.size(), open) != 0) return false;
  const size_t after = at + open.size();
  return after < s.size() && (s[after] == '>' || s[after] == '/' || s[after] == ' ' || s[after] == '\t' ||
                              s[after] == '\r' || s[after] == '\n');
}

const std::string KPreserve = " xml:space=\"preserve\"";

// Puts xml:space="preserve" on every entry start tag that has no xml:space
// of its own; marked[i] tells whether the i-th entry got it.
std::string PreserveEntrySpace(const std::string& s, std::vector<bool>& marked) {
  std::string out;
  out.reserve(s.size() + KPreserve.size());
  size_t from = 0;
  for (size_t at = s.find("<entry"); at != std::string::npos; at = s.find("<entry", at + 1)) {
    if (!IsEntryStart(s, at)) continue;
    const size_t close = s.find('>', at);
    const bool hasSpace = s.substr(at, close == std::string::npos ? std::string::npos : close - at)
                              .find("xml:space") != std::string::npos;
    marked.push_back(!hasSpace);
    if (hasSpace) continue;
    out.append(s, from, at + 6 - from);
    out += KPreserve;
    from = at + 6;
  }
  out.append(s, from, std::string::npos);
  return out;
}

// Takes the xml:space="preserve" that PreserveEntrySpace added off again.
std::string RestoreEntrySpace(const std::string& s, const std::vector<bool>& marked) {
  std::string out = s;
  size_t entry = 0;
  for (size_t at = out.find("<entry"); at != std::string::npos && entry < marked.size();
       at = out.find("<entry", at + 1)) {
    if (!IsEntryStart(out, at)) continue;
    if (marked[entry++]) {
      const size_t close = out.find('>', at);
      const size_t attr = out.find(KPreserve, at);
      if (attr != std::string::npos && (close == std::string::npos || attr < close)) out.erase(attr, KPreserve.size());
    }
  }
  return out;
}

}  // namespace

namespace gs {

XsltReadConfinement::XsltReadConfinement(const std::vector<std::string>& Folders) : previous_(ConfinedFolders) {
  for (const std::string& folder : Folders) {
    const std::string resolved = gs::ResolvedPath(folder);
    if (!resolved.empty()) folders_.push_back(resolved);
  }
  ConfinedFolders = &folders_;
}

XsltReadConfinement::~XsltReadConfinement() { ConfinedFolders = previous_; }

}  // namespace gs

std::string X_Transform_Doc(const std::string& Fn_Xml, const std::string& Fn_Xsl) {
  const gs::XmlDocument source = X_CreateDoc();
  source.load(Fn_Xml);
  // Whitespace in a stylesheet is XSLT's to strip: xsl:text keeps it.
  const gs::XmlDocument style = X_CreateDoc();
  style.setPreserveWhiteSpace(true);
  style.load(Fn_Xsl);
  return Transform(source, style);
}

std::string X_Transform_Text(const std::string& Xml, const std::string& Xsl) {
  return X_Transform_Text(Xml, Xsl, false);
}

std::string X_Transform_Text(const std::string& Xml, const std::string& Xsl, bool KeepWhitespace) {
  Xslt();
  ErrorCollector errors;
  // A batch applies one stylesheet to many texts: the last stylesheet text
  // compiled on this thread is kept compiled, as long as it reads no other
  // stylesheet (xsl:import, xsl:include), whose file may change between runs.
  thread_local std::string lastXsl;
  thread_local CompiledSheet lastSheet;
  CompiledSheet sheet = lastSheet && Xsl == lastXsl ? lastSheet : nullptr;
  const gs::XmlDocument style = X_CreateDoc();
  if (!sheet) {
    style.setPreserveWhiteSpace(true);
    style.loadXML(Xsl);
    if (!X_IsLoaded(style)) throw gs::Error(ParseFailure("Stylesheet", style));
  }
  const gs::XmlDocument source = X_CreateDoc();
  source.setPreserveWhiteSpace(KeepWhitespace);
  source.loadXML(Xml);
  if (!X_IsLoaded(source)) throw gs::Error(ParseFailure("Source", source));
  if (!sheet) {
    sheet = Compile(style, errors);
    const bool standalone = sheet->imports == nullptr && sheet->includes == nullptr;
    lastXsl = standalone ? Xsl : std::string();
    lastSheet = standalone ? sheet : nullptr;
  }
  return Apply(source, sheet.get(), true, errors);
}

std::string X_ValidTei(const std::string& Tei, const gs::XmlDocument& XSD, int32_t& Line, int32_t& LinePos) {
  int leadingLines = 0;
  const std::string text = PrepareForValidation(Tei, leadingLines);
  Line = -1;
  LinePos = -1;
  try {
    // Only this thread's handlers: a validation may run beside the window.
    const ThreadErrorsQuiet quiet;
    const std::shared_ptr<const CompiledSchema> schema = CompiledSchemaOf(XSD);
    if (schema->get() == nullptr) return KProblemWithSchema;

    // Validation sees the text as written, whitespace-only text included.
    const gs::XmlDocument doc = X_CreateDoc();
    doc.setPreserveWhiteSpace(true);
    if (!doc.loadXML(text)) {
      const gs::XmlParseError e = doc.parseError();
      Line = e.line + leadingLines;
      LinePos = e.linepos;
      return DescribeError(e.reason, Line, LinePos, e.srcText);
    }

    const std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> validator(
        xmlSchemaNewValidCtxt(schema->get()), xmlSchemaFreeValidCtxt);
    if (!validator) return KProblemWithSchema;
    FirstError first;
    xmlSchemaSetValidStructuredErrors(validator.get(), &KeepFirstError, &first);
    const int rc = xmlSchemaValidateDoc(validator.get(), doc.rawDoc());
    if (rc == 0) return KValid;
    if (rc < 0 || !first.found) return KProblemWithSchema;

    const std::string reason = ValidityReason(first.message);
    const std::string source = LineOfText(text, first.line);
    Line = first.line + leadingLines;
    LinePos = first.column > 0 ? first.column : ColumnOfNode(source, first.node);
    return DescribeError(reason, Line, LinePos, source);
  } catch (const std::exception&) {
    Line = -1;
    LinePos = -1;
    return KProblemWithSchema;
  }
}

namespace gs {

struct SchemaValidator::Compiled {
  explicit Compiled(const XmlDocument& xsd) : schema(CompiledSchemaOf(xsd)) {
    if (schema->get() != nullptr) validator = xmlSchemaNewValidCtxt(schema->get());
  }
  ~Compiled() {
    if (validator) xmlSchemaFreeValidCtxt(validator);
  }
  std::shared_ptr<const CompiledSchema> schema;
  xmlSchemaValidCtxtPtr validator = nullptr;
};

SchemaValidator::SchemaValidator(const XmlDocument& XSD) {
  ErrorCollector quiet;
  compiled_ = std::make_unique<Compiled>(XSD);
}

SchemaValidator::~SchemaValidator() = default;

void CompileSchemaFile(const std::string& Path) {
  const ThreadErrorsQuiet quiet;
  CompiledSchemaOfFile(Path);
}

bool SchemaFileCompiled(const std::string& Path) { return SchemaOfFileReady(Path); }

void StartCompilingSchemaFile(const std::string& Path) {
  // Claimed here, so that whoever needs the schema from now on waits for
  // this compile instead of starting another.
  const SchemaCompileClaim claim = ClaimSchemaCompile(Path);
  if (claim.elsewhere.valid()) return;
  AllowHugePages();
  QThreadPool::globalInstance()->start([claim] {
    try {
      const ThreadErrorsQuiet quiet;
      CompileClaimed(claim);
    } catch (...) {
      // Whoever needs the schema compiles it again and meets the failure.
    }
  });
}

bool SchemaFileCompiledOrUnderWay(const std::string& Path) {
  const std::string path = SchemaFileKey(Path);
  const std::optional<SchemaFileStamp> stamp = StampOf(path.c_str());
  const std::lock_guard<std::mutex> lock(schemaFilesGuard);
  const auto known = schemaFiles.find(path);
  return known != schemaFiles.end() && stamp && known->second.stamp == *stamp;
}

bool RootIsTei(std::string_view Start) {
  const ThreadErrorsQuiet quiet;
  const std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(
      xmlReaderForMemory(Start.data(), static_cast<int>(std::min<size_t>(Start.size(), INT32_MAX)), nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeTextReader);
  if (!reader) return false;
  while (xmlTextReaderRead(reader.get()) == 1) {
    if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
    const xmlChar* ns = xmlTextReaderConstNamespaceUri(reader.get());
    const xmlChar* name = xmlTextReaderConstLocalName(reader.get());
    if (ns) return TEI_NAMESPACE == reinterpret_cast<const char*>(ns);
    return name && (xmlStrEqual(name, BAD_CAST "TEI") || xmlStrEqual(name, BAD_CAST "teiCorpus"));
  }
  return false;
}

void ReleaseCompiledSchemaFiles() {
  std::vector<std::shared_future<SharedSchema>> released;
  {
    const std::lock_guard<std::mutex> lock(schemaFilesGuard);
    for (auto file = schemaFiles.begin(); file != schemaFiles.end();) {
      // A compile under way is waited for by someone: it stays.
      if (file->second.compiled.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        ++file;
        continue;
      }
      released.push_back(std::move(file->second.compiled));
      file = schemaFiles.erase(file);
    }
  }
  if (released.empty()) return;
  released.clear();
  // The compiled schema lay in many small blocks amid the heap: the pages
  // they leave free go back to the system.
  ReturnFreedMemory();
}

bool SchemaValidator::Usable() const { return compiled_->validator != nullptr; }

bool SchemaValidator::CheckFile(const std::string& Path, XmlParseError& Error) const {
  Error = XmlParseError();
  const XmlDocument doc = X_CreateDoc();
  doc.setPreserveWhiteSpace(true);
  if (!doc.load(Path)) {
    Error = doc.parseError();
    return false;
  }
  if (!Usable()) return true;
  const ThreadErrorsQuiet quiet;
  FirstError first;
  xmlSchemaSetValidStructuredErrors(compiled_->validator, &KeepFirstError, &first);
  const int rc = xmlSchemaValidateDoc(compiled_->validator, doc.rawDoc());
  xmlSchemaSetValidStructuredErrors(compiled_->validator, &IgnoreError, nullptr);
  if (rc == 0) return true;
  Error.errorCode = rc;
  Error.reason = first.found ? ValidityReason(first.message) : KProblemWithSchema;
  Error.line = first.line;
  // libxml2 names no column for validity errors: the node's place in its
  // source line stands for it.
  std::string text, readError;
  DocumentFormat format;
  if (first.column <= 0 && first.line > 0 && ReadDocumentText(Path, true, text, format, readError))
    Error.srcText = LineOfText(text, first.line);
  Error.linepos = first.column > 0 ? first.column : ColumnOfNode(Error.srcText, first.node);
  return false;
}

}  // namespace gs

void XmlLineIndenter::AppendIndented(std::string& Out, std::string_view Line) {
  const std::string text = gs::TrimBlanks(Line);
  if (text.empty()) return;
  if (inExample_) {
    Out.append(Line);
  } else {
    const int level = text.compare(0, 2, "</") == 0 ? depth_ - 1 : depth_;
    Out.append(static_cast<size_t>(std::max(level, 0) * std::max(width_, 0)), ' ');
    Out += text;
  }
  for (size_t p = text.find('<'); p != std::string::npos; p = text.find('<', p)) {
    const std::string tag = GetTagFromInitialPos(text, static_cast<int>(p) + 1);
    const int16_t kind = TagType(tag);
    if (kind == KStartTag || kind == KEndTag) {
      if (kind == KStartTag) ++depth_;
      else if (depth_ > 0) --depth_;
      if (keepExamples_ && ElementName(tag) == "egXML") inExample_ = kind == KStartTag;
    }
    p += tag.empty() ? 1 : tag.size();
  }
}

std::string IndentXML(const std::string& S) {
  std::string out;
  out.reserve(S.size() + S.size() / 4);
  XmlLineIndenter indenter(KIndentWidth, false);
  size_t start = 0;
  while (start < S.size()) {
    size_t end = S.find_first_of("\r\n", start);
    if (end == std::string::npos) end = S.size();
    indenter.AppendIndented(out, std::string_view(S).substr(start, end - start));
    out += L1;
    start = end + ((end + 1 < S.size() && S[end] == '\r' && S[end + 1] == '\n') ? 2 : 1);
  }
  return out;
}

std::string FormatDictEntry(const std::string& S) {
  const std::string path = MakeApplicationPath({"xsl", "format_dict_entry.xsl"});
  if (!FileExists_(path)) {
    MessBox("Could not find: " + path);
    return S;
  }
  std::vector<bool> marked;
  std::string t = PreserveEntrySpace(Remove13109DoubleBlanks(S), marked);
  try {
    t = X_Transform_Text(t, X_LoadDoc(path));
  } catch (const gs::Error& e) {
    MessBox(std::string(e.what()));
    return S;
  }
  t = R_(" xmlns:tei=\"" + TEI_NAMESPACE + "\"", "", t);
  t = IndentXML(RestoreEntrySpace(t, marked));
  std::string msg;
  int32_t line = 0, pos = 0;
  if (X_IsWellFormed(t, msg, line, pos)) return t;
  MessBox(msg + " :" + Int2Str(line) + " : " + Int2Str(pos));
  return S;
}
