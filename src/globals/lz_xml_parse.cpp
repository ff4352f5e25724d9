// Parsing text and files into libxml2 documents the way the layer promises:
// no network, no external DTD or entity, the first error with its line,
// position and source line, an undeclared prefix counted as an error, and
// whitespace-only text nodes dropped outside xml:space="preserve".
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "lz_doctext.h"
#include "lz_xml_internal.h"

namespace gs::detail {
namespace {

// NONET: no network. Neither NOENT nor DTDLOAD/DTDVALID/DTDATTR, so external
// entities and DTDs are never fetched; without HUGE the entity-expansion
// and size limits stay on. COMPACT stores short texts inside their node.
// BIG_LINES keeps line numbers past 65535 (validation errors report them).
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT | XML_PARSE_BIG_LINES;
// Bytes of source kept on each side of an error position.
constexpr ptrdiff_t kSourceLineReach = 1024;

void InitLibrary() {
  static const bool done = [] {
    xmlInitParser();
    return true;
  }();
  (void)done;
}

// Cuts back to the start of a UTF-8 sequence.
const xmlChar* Utf8Start(const xmlChar* p, const xmlChar* floor) {
  while (p > floor && (*p & 0xC0) == 0x80) --p;
  return p;
}

// The line of the parser's current input around its position.
std::string SourceLine(xmlParserCtxtPtr ctxt) {
  xmlParserInputPtr in = ctxt->input;
  if (in == nullptr || in->base == nullptr || in->cur == nullptr) return {};
  const xmlChar* base = in->base;
  const xmlChar* end = in->end != nullptr ? in->end : in->cur + strlen(reinterpret_cast<const char*>(in->cur));
  const xmlChar* cur = std::min(in->cur, end);
  if (cur > base && (cur == end || *cur == '\n' || *cur == '\r')) --cur;
  const xmlChar* from = cur;
  while (from > base && from[-1] != '\n' && from[-1] != '\r' && cur - from < kSourceLineReach) --from;
  const xmlChar* to = cur;
  while (to < end && *to != '\n' && *to != '\r' && to - cur < kSourceLineReach) ++to;
  // A cut at the reach falls on the start of a character.
  from = Utf8Start(from, base);
  to = Utf8Start(to, from);
  return std::string(reinterpret_cast<const char*>(from), to - from);
}

// What a parse keeps beside libxml2's context (reached through its
// _private): the first error, the whitespace held back by the blank filter,
// and libxml2's own SAX callbacks that ours stand in front of.
struct ParseState {
  XmlParseError first;
  std::string pendingBlanks;
  xmlSAXHandler original{};
};

ParseState* StateOf(void* userData) {
  return static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(userData)->_private);
}

// Keeps the first error that breaks well-formedness (parser or namespace
// domain); warnings and validity remarks (such as a repeated xml:id) are
// not errors of a plain parse.
void CollectError(void* userData, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  ParseState* state = StateOf(userData);
  if (state == nullptr || state->first.errorCode != 0 || error == nullptr) return;
  if (error->level < XML_ERR_ERROR) return;
  if (error->domain != XML_FROM_PARSER && error->domain != XML_FROM_NAMESPACE && error->domain != XML_FROM_IO)
    return;
  std::string reason = error->message != nullptr ? error->message : "";
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
    reason.pop_back();
  state->first.errorCode = error->code != 0 ? error->code : -1;
  state->first.reason = reason;
  state->first.line = error->line > 0 ? error->line : 1;
  state->first.linepos = error->int2 > 0 ? error->int2 : 1;
  state->first.srcText = SourceLine(ctxt);
}

// ---- the blank filter ----------------------------------------------------
// Whitespace-only text nodes are dropped while parsing, so they never take
// memory. The parser hands text over in runs that end at markup or at a
// reference, so a run of whitespace that starts a text node is held back:
// more text in the same node brings it back, any other event drops it.

bool IsBlankRun(const xmlChar* s, int len) {
  for (int i = 0; i < len; ++i)
    if (s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r') return false;
  return true;
}

// xml:space of an element: 1 preserve, 0 default, -1 not set.
int SpaceAttribute(xmlNodePtr element) {
  for (xmlAttrPtr a = element->properties; a != nullptr; a = a->next) {
    if (a->ns == nullptr || !xmlStrEqual(a->name, BAD_CAST "space") ||
        !xmlStrEqual(a->ns->href, XML_XML_NAMESPACE))
      continue;
    const xmlChar* v = (a->children != nullptr && a->children->next == nullptr) ? a->children->content : nullptr;
    if (v != nullptr && xmlStrEqual(v, BAD_CAST "preserve")) return 1;
    if (v != nullptr && xmlStrEqual(v, BAD_CAST "default")) return 0;
    return -1;
  }
  return -1;
}

bool Preserved(xmlNodePtr node) {
  for (; node != nullptr && node->type == XML_ELEMENT_NODE; node = node->parent) {
    const int space = SpaceAttribute(node);
    if (space != -1) return space == 1;
  }
  return false;
}

void DropPending(void* userData) { StateOf(userData)->pendingBlanks.clear(); }

void FilteredCharacters(void* userData, const xmlChar* ch, int len) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  ParseState* state = StateOf(userData);
  xmlNodePtr node = ctxt->node;
  const bool continuesText = node != nullptr && node->last != nullptr && node->last->type == XML_TEXT_NODE;
  if (IsBlankRun(ch, len) && !continuesText && !Preserved(node)) {
    state->pendingBlanks.append(reinterpret_cast<const char*>(ch), len);
    return;
  }
  if (!state->pendingBlanks.empty()) {
    const std::string held = std::move(state->pendingBlanks);
    state->pendingBlanks.clear();
    state->original.characters(userData, reinterpret_cast<const xmlChar*>(held.data()), static_cast<int>(held.size()));
  }
  state->original.characters(userData, ch, len);
}

void FilteredStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                          int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                          const xmlChar** attributes) {
  DropPending(ctx);
  StateOf(ctx)->original.startElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes,
                                        nbDefaulted, attributes);
}

void FilteredEndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
  DropPending(ctx);
  StateOf(ctx)->original.endElementNs(ctx, localname, prefix, uri);
}

void FilteredReference(void* ctx, const xmlChar* name) {
  DropPending(ctx);
  StateOf(ctx)->original.reference(ctx, name);
}

void FilteredCData(void* ctx, const xmlChar* value, int len) {
  DropPending(ctx);
  StateOf(ctx)->original.cdataBlock(ctx, value, len);
}

void FilteredComment(void* ctx, const xmlChar* value) {
  DropPending(ctx);
  StateOf(ctx)->original.comment(ctx, value);
}

void FilteredPI(void* ctx, const xmlChar* target, const xmlChar* data) {
  DropPending(ctx);
  StateOf(ctx)->original.processingInstruction(ctx, target, data);
}

// The parser would file every xml:id in an identifier table. Nodes that are
// edited, copied and moved between documents would have to keep that table
// in step at every turn (libxml2 even reports a copied identifier as a
// duplicate), and XPath's id() is not meant to find xml:id here, so no
// document of this layer has one. The switch is set as the document starts,
// after the parser has set up its options.
void StartDocumentWithoutIdentifiers(void* ctx) {
  static_cast<xmlParserCtxtPtr>(ctx)->loadsubset |= XML_SKIP_IDS;
  StateOf(ctx)->original.startDocument(ctx);
}

void InstallBlankFilter(xmlSAXHandlerPtr sax) {
  sax->characters = FilteredCharacters;
  sax->ignorableWhitespace = FilteredCharacters;
  sax->startElementNs = FilteredStartElement;
  sax->endElementNs = FilteredEndElement;
  sax->reference = FilteredReference;
  sax->cdataBlock = FilteredCData;
  sax->comment = FilteredComment;
  sax->processingInstruction = FilteredPI;
}

class ParserContext {
 public:
  explicit ParserContext(bool preserveWhiteSpace) {
    InitLibrary();
    ctxt_ = xmlNewParserCtxt();
    if (ctxt_ == nullptr) throw gs::Error("Out of memory while creating an XML parser");
    ctxt_->_private = &state_;
    ctxt_->sax->serror = CollectError;
    state_.original = *ctxt_->sax;
    ctxt_->sax->startDocument = StartDocumentWithoutIdentifiers;
    if (!preserveWhiteSpace) InstallBlankFilter(ctxt_->sax);
  }
  ~ParserContext() {
    if (ctxt_->myDoc != nullptr && ctxt_->myDoc != result_) xmlFreeDoc(ctxt_->myDoc);
    ctxt_->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt_);
  }
  ParserContext(const ParserContext&) = delete;
  ParserContext& operator=(const ParserContext&) = delete;

  xmlParserCtxtPtr get() const { return ctxt_; }

  // Turns the parser's outcome into a result: a document only when it is
  // well-formed, namespaces included.
  ParseResult Finish(xmlDocPtr doc) {
    ParseResult r;
    const bool ok = doc != nullptr && ctxt_->wellFormed && ctxt_->nsWellFormed;
    if (!ok) {
      if (doc != nullptr) xmlFreeDoc(doc);
      r.error = state_.first;
      if (r.error.errorCode == 0) {
        r.error.errorCode = -1;
        r.error.reason = "The document could not be parsed";
        r.error.line = r.error.linepos = 1;
      }
      return r;
    }
    result_ = doc;
    r.doc = doc;
    return r;
  }

 private:
  xmlParserCtxtPtr ctxt_ = nullptr;
  xmlDocPtr result_ = nullptr;
  ParseState state_;
};

// The file is read straight into the parser's buffer (no stdio copy).
int ReadFromFile(void* context, char* buffer, int len) {
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(context));
  for (;;) {
    const ssize_t n = read(fd, buffer, static_cast<size_t>(len));
    if (n >= 0) return static_cast<int>(n);
    if (errno != EINTR) return -1;
  }
}

int CloseFile(void* context) { return close(static_cast<int>(reinterpret_cast<intptr_t>(context))) == 0 ? 0 : -1; }

ParseResult IoFailure(const std::string& reason) {
  ParseResult r;
  r.error.errorCode = XML_IO_LOAD_ERROR;
  r.error.reason = reason;
  r.error.line = r.error.linepos = 0;
  return r;
}

}  // namespace

ParseResult ParseMemory(const std::string& text, bool preserveWhiteSpace) {
  if (text.size() > static_cast<size_t>(INT_MAX)) return IoFailure("The text is too large to parse");
  ParserContext pc(preserveWhiteSpace);
  // Text is UTF-8 whatever its declaration says, even a name libxml2 does
  // not know.
  xmlDocPtr doc = xmlCtxtReadMemory(pc.get(), text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                    kParseOptions | XML_PARSE_IGNORE_ENC);
  ParseResult r = pc.Finish(doc);
  r.sourceSize = text.size();
  r.declaredEncoding = DeclaredXmlEncoding(text);
  return r;
}

ParseResult ParseFile(const std::string& path, bool preserveWhiteSpace) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IoFailure("The file could not be opened: " + path);
  struct stat info {};
  char head[512];
  const ssize_t headRead = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? pread(fd, head, sizeof head, 0) : -1;
  if (headRead < 0) {
    close(fd);
    return IoFailure("The file could not be read: " + path);
  }
  const size_t headSize = static_cast<size_t>(headRead);
  ParserContext pc(preserveWhiteSpace);
  // Our own reading callbacks: no URL handling, no decompression, exactly
  // the bytes of this path. The encoding comes from the byte-order mark or
  // the declaration.
  xmlDocPtr doc = xmlCtxtReadIO(pc.get(), ReadFromFile, CloseFile, reinterpret_cast<void*>(static_cast<intptr_t>(fd)),
                                path.c_str(), nullptr, kParseOptions);
  ParseResult r = pc.Finish(doc);
  r.sourceSize = static_cast<size_t>(info.st_size);
  r.declaredEncoding = DeclaredXmlEncoding(std::string(head, headSize));
  const bool asciiHead = headSize >= 2 && head[0] != 0 && head[1] != 0 && static_cast<unsigned char>(head[0]) < 0xFE;
  if (r.doc != nullptr && !asciiHead && r.doc->standalone != -1 && r.doc->encoding != nullptr) {
    // A declaration in UTF-16 cannot be read as bytes; libxml2 read it.
    r.declaredEncoding = reinterpret_cast<const char*>(r.doc->encoding);
  }
  return r;
}

}  // namespace gs::detail
