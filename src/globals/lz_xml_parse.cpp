// Parsing text and files into libxml2 documents the way the layer promises:
// nothing read but the document itself (no network, no external DTD subset,
// no external entity), entity expansion and nesting depth capped, the first
// error with its line, position and source line, an undeclared prefix
// counted as an error, and whitespace-only text nodes dropped outside
// xml:space="preserve". The same parser, building no tree, checks text for
// well-formedness.
#include <libxml/SAX2.h>
#include <libxml/entities.h>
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
#include <unordered_map>

#include "lz_doctext.h"
#include "lz_xml_internal.h"
#include "lz_xml_loader.h"
#include "lz_xml_stream.h"

namespace gs::detail {
namespace {

// NONET: no network. Neither NOENT nor DTDLOAD/DTDVALID/DTDATTR, so external
// entities and DTDs are never fetched. HUGE lifts libxml2's 10 MB cap on one
// text node or attribute value, which a well-formed document of the user's
// may pass (what comes from the network is size-capped before it is
// parsed); the limits on entity expansion and nesting are our own (below)
// and stay on. COMPACT stores short texts inside their node. BIG_LINES
// keeps line numbers past 65535 (validation errors report them).
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT |
                              XML_PARSE_BIG_LINES | XML_PARSE_HUGE;
// Bytes of source kept on each side of an error position.
constexpr ptrdiff_t kSourceLineReach = 1024;

// Element nesting that parses; one level more is refused.
constexpr unsigned kMaxNesting = 2048;
// Entity references may expand a document to ten times its size, and to
// 64 MB whatever its size; beyond that it is refused.
constexpr uint64_t kExpansionFactor = 10;
constexpr uint64_t kExpansionFloor = uint64_t{64} << 20;
// libxml2 refuses entities nested deeper than this while it expands them,
// so measuring stops there too.
constexpr int kEntityNestingLimit = 40;
// Expansion sizes saturate here instead of overflowing.
constexpr uint64_t kHugeLength = uint64_t{1} << 62;

void InitLibrary() {
  static const bool done = [] {
    xmlInitParser();
    // Our parses check the nesting themselves (StartElement: libxml2 does
    // not under HUGE); libxslt's own parses of stylesheets stop at the same
    // depth (libxml2 counts the open elements before the one it starts).
    xmlParserMaxDepth = kMaxNesting - 1;
    return true;
  }();
  (void)done;
}

// Every external resource is refused while one of our parses runs, whatever
// path inside libxml2 would ask for it: nothing but the document is opened.
xmlParserInputPtr RefuseExternalResource(const char* /*url*/, const char* /*id*/, xmlParserCtxtPtr /*ctxt*/) {
  return nullptr;
}

class ExternalResourcesRefused {
 public:
  ExternalResourcesRefused() : refused_(RefuseExternalResource) {}

 private:
  ThreadEntityLoader refused_;
};

// Cuts back to the start of a UTF-8 sequence.
const xmlChar* Utf8Start(const xmlChar* p, const xmlChar* floor) {
  while (p > floor && (*p & 0xC0) == 0x80) --p;
  return p;
}

// The line around cur within [base, end), cut kSourceLineReach bytes from
// cur on either side.
std::string LineAround(const xmlChar* base, const xmlChar* end, const xmlChar* cur) {
  cur = std::min(cur, end);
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
// libxml2's own SAX callbacks that ours stand in front of, and the measure
// of entity expansion.
struct ParseState {
  XmlParseError first;
  bool refused = false;  // stopped by a limit of ours; `first` says which
  bool dropBlanks = false;
  std::string pendingBlanks;
  xmlSAXHandler original{};
  uint64_t expansionCap = kExpansionFloor;
  uint64_t expanded = 0;
  std::unordered_map<const xmlEntity*, uint64_t> entityLengths;  // 0 while being measured
  // The text being parsed, where the parser's input starts in it, the
  // places (in what the parser reads) of the LFs that stand for a CR LF of
  // the text, and the context that parses it.
  const std::string* wholeText = nullptr;
  size_t inputStart = 0;
  const std::vector<size_t>* joinedBreaks = nullptr;
  xmlParserCtxtPtr owner = nullptr;
  // Where each element of the text ends, when asked for, and the end
  // handler that recording stands in front of.
  ElementEnds* elementEnds = nullptr;
  endElementNsSAX2Func endElementBeforeRecord = nullptr;
  // Who hears a streaming parse, and the declarations of the start tag it
  // hears of (kept to spare an allocation per element).
  XmlTextEvents* events = nullptr;
  XmlTextEvents::Declarations declarations;
};

ParseState* StateOf(void* userData) {
  return static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(userData)->_private);
}

// Whether the parser reads the caller's whole text itself (not a file, not
// an entity's replacement text).
bool ReadsWholeText(xmlParserCtxtPtr ctxt) {
  const ParseState* state = StateOf(ctxt);
  const xmlParserInputPtr in = ctxt->input;
  return state->wholeText != nullptr && ctxt == state->owner && ctxt->inputNr == 1 && in != nullptr &&
         in->base != nullptr && in->cur != nullptr;
}

// The parser's position as a byte offset in the caller's whole text.
// libxml2 drops what it has read from its buffer as it goes and counts the
// dropped bytes; the text is parsed as UTF-8 without conversion, so bytes
// of the buffer are bytes of the text, but for the CR of each CR LF, which
// the parser never saw.
size_t OffsetInWholeText(xmlParserCtxtPtr ctxt) {
  const ParseState* state = StateOf(ctxt);
  const xmlParserInputPtr in = ctxt->input;
  const size_t read = in->consumed + static_cast<size_t>(in->cur - in->base);
  const std::vector<size_t>& joined = *state->joinedBreaks;
  const auto crs = static_cast<size_t>(std::lower_bound(joined.begin(), joined.end(), read) - joined.begin());
  return std::min(state->inputStart + read + crs, state->wholeText->size());
}

// The source line at the parser's position: for a text taken from the
// caller's whole text; for a file (or an entity's content) from the buffer.
std::string SourceLine(xmlParserCtxtPtr ctxt) {
  xmlParserInputPtr in = ctxt->input;
  if (in == nullptr || in->base == nullptr || in->cur == nullptr) return {};
  const ParseState* state = StateOf(ctxt);
  if (ReadsWholeText(ctxt)) {
    const auto* base = reinterpret_cast<const xmlChar*>(state->wholeText->data());
    return LineAround(base, base + state->wholeText->size(), base + OffsetInWholeText(ctxt));
  }
  const xmlChar* end = in->end != nullptr ? in->end : in->cur + strlen(reinterpret_cast<const char*>(in->cur));
  return LineAround(in->base, end, in->cur);
}

// libxml2's message without the line break it ends with.
std::string PlainReason(const xmlError& error) {
  std::string reason = error.message != nullptr ? error.message : "";
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
    reason.pop_back();
  return reason;
}

// Keeps the first error that breaks well-formedness (parser or namespace
// domain); warnings and validity remarks (such as a repeated xml:id) are
// not errors of a plain parse, nor is an entity left undeclared because it
// would be declared in the external subset that is never read.
void CollectError(void* userData, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  ParseState* state = StateOf(userData);
  if (state == nullptr || state->first.errorCode != 0 || error == nullptr) return;
  if (error->level < XML_ERR_ERROR || error->code == XML_WAR_UNDECLARED_ENTITY) return;
  if (error->domain != XML_FROM_PARSER && error->domain != XML_FROM_NAMESPACE && error->domain != XML_FROM_IO)
    return;
  const std::string reason = PlainReason(*error);
  state->first.errorCode = error->code != 0 ? error->code : -1;
  state->first.reason = reason;
  state->first.line = error->line > 0 ? error->line : 1;
  state->first.linepos = error->int2 > 0 ? error->int2 : 1;
  state->first.srcText = SourceLine(ctxt);
}

// ---- the entity-expansion cap --------------------------------------------
// Entity references stay references in the tree, but whatever reads the
// text later (text(), XSLT, the editor) expands them. Every reference the
// document makes, in content, in attribute values and in attribute defaults
// it takes from its DTD, adds the length its entity expands to; past the cap
// the parse stops and the document is refused.

uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
  return a >= kHugeLength - std::min(b, kHugeLength) ? kHugeLength : a + b;
}

uint64_t EntityLength(ParseState& state, xmlDocPtr doc, xmlEntityPtr ent, int nesting);

// The length of [p, end) with every entity reference replaced by what it
// expands to; a character reference counts as one character.
uint64_t ExpandedLength(ParseState& state, xmlDocPtr doc, const xmlChar* p, const xmlChar* end, int nesting) {
  uint64_t length = 0;
  std::string name;
  while (p < end) {
    const xmlChar* amp = static_cast<const xmlChar*>(memchr(p, '&', static_cast<size_t>(end - p)));
    if (amp == nullptr) return SaturatingAdd(length, static_cast<uint64_t>(end - p));
    length = SaturatingAdd(length, static_cast<uint64_t>(amp - p));
    const xmlChar* semicolon = static_cast<const xmlChar*>(memchr(amp, ';', static_cast<size_t>(end - amp)));
    if (semicolon == nullptr) return SaturatingAdd(length, static_cast<uint64_t>(end - amp));
    p = semicolon + 1;
    if (amp[1] == '#') {
      length = SaturatingAdd(length, 1);
      continue;
    }
    name.assign(reinterpret_cast<const char*>(amp + 1), semicolon - amp - 1);
    xmlEntityPtr ent = xmlGetDocEntity(doc, BAD_CAST name.c_str());
    length = SaturatingAdd(length, ent != nullptr ? EntityLength(state, doc, ent, nesting) : name.size() + 2);
  }
  return length;
}

// What one reference to ent expands to, measured once per entity. An entity
// met again while it is being measured is a loop, which libxml2 refuses.
uint64_t EntityLength(ParseState& state, xmlDocPtr doc, xmlEntityPtr ent, int nesting) {
  if (ent->etype == XML_INTERNAL_PREDEFINED_ENTITY) return 1;
  if (ent->etype != XML_INTERNAL_GENERAL_ENTITY || ent->content == nullptr || nesting > kEntityNestingLimit) return 0;
  const auto [known, fresh] = state.entityLengths.try_emplace(ent, 0);
  if (!fresh) return known->second;
  const uint64_t length = ExpandedLength(state, doc, ent->content, ent->content + ent->length, nesting + 1);
  state.entityLengths[ent] = length;
  return length;
}

// Refuses the document with a message of ours and stops the parser.
void RefuseDocument(xmlParserCtxtPtr ctxt, int code, const std::string& reason) {
  ParseState* state = StateOf(ctxt);
  state->refused = true;
  if (state->first.errorCode == 0) {
    state->first.errorCode = code;
    state->first.reason = reason;
    state->first.line = ctxt->input != nullptr && ctxt->input->line > 0 ? ctxt->input->line : 1;
    state->first.linepos = ctxt->input != nullptr && ctxt->input->col > 0 ? ctxt->input->col : 1;
    state->first.srcText = SourceLine(ctxt);
  }
  ctxt->wellFormed = 0;
  xmlStopParser(ctxt);
}

// Adds one reference's expansion; false once the document is refused.
bool CountExpansion(xmlParserCtxtPtr ctxt, uint64_t length) {
  ParseState* state = StateOf(ctxt);
  if (state->refused) return false;
  state->expanded = SaturatingAdd(state->expanded, length);
  if (state->expanded <= state->expansionCap) return true;
  RefuseDocument(ctxt, XML_ERR_ENTITY_LOOP,
                 "Entity references would expand this document to more than " +
                     std::to_string(state->expansionCap >> 20) +
                     " MB of text (the limit is ten times its size, and at least 64 MB)");
  return false;
}

// libxml2 looks every entity reference up here. Lookups at the document's
// own level (not inside the DTD, not while libxml2 expands an entity it
// already counted) are the references the document makes.
xmlEntityPtr CountedEntity(void* ctx, const xmlChar* name) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  xmlEntityPtr ent = xmlSAX2GetEntity(ctx, name);
  if (ent == nullptr || ctxt->inSubset != 0 || ctxt->depth != 0) return ent;
  return CountExpansion(ctxt, EntityLength(*StateOf(ctx), ctxt->myDoc, ent, 0)) ? ent : nullptr;
}

// Attribute defaults from the DTD hold their references unexpanded; each
// element that receives one makes those references again.
void CountDefaultedAttributes(xmlParserCtxtPtr ctxt, int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
  for (int i = nbAttributes - nbDefaulted; i < nbAttributes; ++i) {
    const xmlChar* value = attributes[5 * i + 3];
    const xmlChar* end = attributes[5 * i + 4];
    if (memchr(value, '&', static_cast<size_t>(end - value)) == nullptr) continue;
    if (!CountExpansion(ctxt, ExpandedLength(*StateOf(ctxt), ctxt->myDoc, value, end, 0))) return;
  }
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

// Every parse starts its elements here: defaulted attributes are counted,
// held-back blanks dropped, and a tree parse builds the element.
void StartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int nbNamespaces,
                  const xmlChar** namespaces, int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  ParseState* state = StateOf(ctx);
  if (nbDefaulted > 0) CountDefaultedAttributes(ctxt, nbAttributes, nbDefaulted, attributes);
  if (state->refused) return;
  // libxml2 leaves the nesting unchecked under HUGE; nameNr counts the
  // open elements around this one.
  if (ctxt->nameNr >= static_cast<int>(kMaxNesting)) {
    RefuseDocument(ctxt, XML_ERR_INTERNAL_ERROR,
                   "The elements are nested too deeply: more than " + std::to_string(kMaxNesting) + " levels");
    return;
  }
  if (state->dropBlanks) DropPending(ctx);
  if (state->original.startElementNs != nullptr)
    state->original.startElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                                   attributes);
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
// after the parser has set up its options. libxml2 also takes any bit in
// loadsubset as a request to read the external DTD subset; that request
// never arrives, as no parse of ours has an externalSubset callback.
void StartDocumentWithoutIdentifiers(void* ctx) {
  static_cast<xmlParserCtxtPtr>(ctx)->loadsubset |= XML_SKIP_IDS;
  StateOf(ctx)->original.startDocument(ctx);
}

// libxml2 calls the end handler right after the end tag's ">" (or the
// "/>" of an empty element), while the element is still the current node.
void RecordingEndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  ParseState* state = StateOf(ctx);
  xmlNodePtr element = ctxt->node;
  state->endElementBeforeRecord(ctx, localname, prefix, uri);
  if (element != nullptr && element->type == XML_ELEMENT_NODE && ReadsWholeText(ctxt))
    state->elementEnds->emplace_back(element, OffsetInWholeText(ctxt));
}

void InstallEndRecorder(ParseState& state, xmlSAXHandlerPtr sax, ElementEnds& ends) {
  state.elementEnds = &ends;
  state.endElementBeforeRecord = sax->endElementNs;
  sax->endElementNs = RecordingEndElement;
}

void InstallBlankFilter(ParseState& state, xmlSAXHandlerPtr sax) {
  state.dropBlanks = true;
  sax->characters = FilteredCharacters;
  sax->ignorableWhitespace = FilteredCharacters;
  sax->endElementNs = FilteredEndElement;
  sax->reference = FilteredReference;
  sax->cdataBlock = FilteredCData;
  sax->comment = FilteredComment;
  sax->processingInstruction = FilteredPI;
}

// What a parse builds: the document tree (dropping whitespace-only text or
// keeping it), or nothing but the entity declarations a well-formedness
// check needs to follow references.
enum class ParseMode { TreeDroppingBlanks, TreeKeepingBlanks, CheckOnly, Stream };

// libxml2's tree builder without the external subset and the entity lookups
// counted.
void SetUpTreeBuilding(xmlParserCtxtPtr ctxt, ParseState& state, ParseMode mode) {
  state.original = *ctxt->sax;
  xmlSAXHandlerPtr sax = ctxt->sax;
  sax->externalSubset = nullptr;
  sax->startDocument = StartDocumentWithoutIdentifiers;
  sax->startElementNs = StartElement;
  sax->getEntity = CountedEntity;
  if (mode == ParseMode::TreeDroppingBlanks) InstallBlankFilter(state, sax);
}

// libxml2 gathers a comment's text (and names it in its error messages)
// only for a handler that takes comments.
void IgnoreComment(void* /*ctx*/, const xmlChar* /*value*/) {}

// A streaming parse: the declarations that references need (kept in a
// document that holds no content), and no content callback but the one
// that counts defaulted attributes and the one that makes errors in
// comments read as in a tree parse.
void SetUpCheckOnly(xmlParserCtxtPtr ctxt) {
  xmlSAXHandlerPtr sax = ctxt->sax;
  memset(sax, 0, sizeof *sax);
  sax->initialized = XML_SAX2_MAGIC;
  sax->serror = CollectError;
  sax->startDocument = xmlSAX2StartDocument;
  sax->internalSubset = xmlSAX2InternalSubset;
  sax->entityDecl = xmlSAX2EntityDecl;
  sax->unparsedEntityDecl = xmlSAX2UnparsedEntityDecl;
  sax->getParameterEntity = xmlSAX2GetParameterEntity;
  sax->getEntity = CountedEntity;
  sax->startElementNs = StartElement;
  sax->comment = IgnoreComment;
}

// ---- streaming -------------------------------------------------------------
// A check-only parse whose content callbacks tell the caller's events what
// the text's own markup holds.

std::string_view View(const xmlChar* s) { return s != nullptr ? reinterpret_cast<const char*>(s) : ""; }

void StreamStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                        int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                        const xmlChar** attributes) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  ParseState* state = StateOf(ctx);
  StartElement(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted, attributes);
  if (state->refused || !ReadsWholeText(ctxt)) return;
  state->declarations.clear();
  for (int i = 0; i < nbNamespaces; ++i)
    state->declarations.emplace_back(View(namespaces[2 * i]), View(namespaces[2 * i + 1]));
  state->events->ElementStarts(View(uri), View(prefix), View(localname), state->declarations);
}

void StreamEndElement(void* ctx, const xmlChar* /*localname*/, const xmlChar* /*prefix*/, const xmlChar* /*uri*/) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  if (ReadsWholeText(ctxt)) StateOf(ctx)->events->ElementEnds(OffsetInWholeText(ctxt));
}

void StreamCharacters(void* ctx, const xmlChar* ch, int len) {
  if (ReadsWholeText(static_cast<xmlParserCtxtPtr>(ctx)))
    StateOf(ctx)->events->Characters(std::string_view(reinterpret_cast<const char*>(ch), static_cast<size_t>(len)));
}

void StreamOther(void* ctx) {
  if (ReadsWholeText(static_cast<xmlParserCtxtPtr>(ctx))) StateOf(ctx)->events->OtherContent();
}
void StreamCData(void* ctx, const xmlChar* /*value*/, int /*len*/) { StreamOther(ctx); }
void StreamComment(void* ctx, const xmlChar* /*value*/) { StreamOther(ctx); }
void StreamPI(void* ctx, const xmlChar* /*target*/, const xmlChar* /*data*/) { StreamOther(ctx); }
void StreamReference(void* ctx, const xmlChar* /*name*/) { StreamOther(ctx); }

void SetUpStream(xmlParserCtxtPtr ctxt) {
  SetUpCheckOnly(ctxt);
  xmlSAXHandlerPtr sax = ctxt->sax;
  sax->startElementNs = StreamStartElement;
  sax->endElementNs = StreamEndElement;
  sax->characters = StreamCharacters;
  sax->ignorableWhitespace = StreamCharacters;
  sax->cdataBlock = StreamCData;
  sax->comment = StreamComment;
  sax->processingInstruction = StreamPI;
  sax->reference = StreamReference;
}

class ParserContext {
 public:
  ParserContext(ParseMode mode, size_t inputSize) {
    InitLibrary();
    ctxt_ = xmlNewParserCtxt();
    if (ctxt_ == nullptr) throw gs::Error("Out of memory while creating an XML parser");
    ctxt_->_private = &state_;
    state_.expansionCap =
        std::max(kExpansionFloor, std::min<uint64_t>(inputSize, kHugeLength / kExpansionFactor) * kExpansionFactor);
    if (mode == ParseMode::Stream) {
      SetUpStream(ctxt_);
    } else if (mode == ParseMode::CheckOnly) {
      SetUpCheckOnly(ctxt_);
    } else {
      ctxt_->sax->serror = CollectError;
      SetUpTreeBuilding(ctxt_, state_, mode);
    }
  }
  ~ParserContext() {
    if (ctxt_->myDoc != nullptr && ctxt_->myDoc != result_) xmlFreeDoc(ctxt_->myDoc);
    ctxt_->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt_);
  }
  ParserContext(const ParserContext&) = delete;
  ParserContext& operator=(const ParserContext&) = delete;

  xmlParserCtxtPtr get() const { return ctxt_; }
  // Who hears a streaming parse; call before parsing a text.
  void Streams(XmlTextEvents& events) { state_.events = &events; }
  // Lists where each element of the text ends; call before parsing a text.
  void RecordsElementEnds(ElementEnds& ends) { InstallEndRecorder(state_, ctxt_->sax, ends); }
  void ParsesText(const std::string& text, size_t inputStart, const std::vector<size_t>& joinedBreaks) {
    state_.wholeText = &text;
    state_.inputStart = inputStart;
    state_.joinedBreaks = &joinedBreaks;
    state_.owner = ctxt_;
  }

  // Turns the parser's outcome into a result: a document only when it is
  // well-formed, namespaces included, and within our limits.
  ParseResult Finish(xmlDocPtr doc) {
    ParseResult r;
    const bool ok = doc != nullptr && ctxt_->wellFormed && ctxt_->nsWellFormed && !state_.refused;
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
  ExternalResourcesRefused noExternalResources_;
};

ParseMode TreeMode(bool preserveWhiteSpace) {
  return preserveWhiteSpace ? ParseMode::TreeKeepingBlanks : ParseMode::TreeDroppingBlanks;
}

// The file is read straight into the parser's buffer (no stdio copy).
int ReadFromFile(void* context, char* buffer, int len) {
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(context));
  for (;;) {
    const ssize_t n = read(fd, buffer, static_cast<size_t>(len));
    if (n >= 0) return static_cast<int>(n);
    if (errno != EINTR) return -1;
  }
}

// A text handed to the parser in pieces, its line breaks made LF on the
// way, as the parser's own end-of-line handling makes every CR LF and every
// lone CR: it then reads them on its fast paths. Where a CR LF became one
// LF is kept, so that places in what the parser read map back to the text.
struct TextReader {
  const char* next;
  const char* end;
  size_t delivered = 0;               // bytes handed to the parser so far
  std::vector<size_t> joinedBreaks;  // where, in them, the LF of a CR LF stands
};

int ReadFromText(void* context, char* buffer, int len) {
  auto* reader = static_cast<TextReader*>(context);
  char* out = buffer;
  char* const full = buffer + len;
  while (out < full && reader->next < reader->end) {
    const size_t room = static_cast<size_t>(std::min(full - out, reader->end - reader->next));
    const auto* cr = static_cast<const char*>(memchr(reader->next, '\r', room));
    const size_t plain = cr != nullptr ? static_cast<size_t>(cr - reader->next) : room;
    memcpy(out, reader->next, plain);
    out += plain;
    reader->next += plain;
    if (cr == nullptr) continue;
    const bool pair = reader->next + 1 < reader->end && reader->next[1] == '\n';
    if (pair) reader->joinedBreaks.push_back(reader->delivered + static_cast<size_t>(out - buffer));
    *out++ = '\n';
    reader->next += pair ? 2 : 1;
  }
  reader->delivered += static_cast<size_t>(out - buffer);
  return static_cast<int>(out - buffer);
}

int CloseFile(void* context) { return close(static_cast<int>(reinterpret_cast<intptr_t>(context))) == 0 ? 0 : -1; }

ParseResult IoFailure(const std::string& reason) {
  ParseResult r;
  r.error.errorCode = XML_IO_LOAD_ERROR;
  r.error.reason = reason;
  r.error.line = r.error.linepos = 0;
  return r;
}

// Parses UTF-8 text (whatever its declaration says, even an encoding
// libxml2 does not know) with the parser pulling it in pieces: a large text
// is never copied whole into the parser's buffer. A byte-order mark is
// skipped here; libxml2 would miss it in a text read in pieces.
xmlDocPtr ParseText(ParserContext& pc, const std::string& text) {
  const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  TextReader reader{text.data() + start, text.data() + text.size(), 0, {}};
  pc.ParsesText(text, start, reader.joinedBreaks);
  return xmlCtxtReadIO(pc.get(), ReadFromText, nullptr, &reader, nullptr, "UTF-8",
                       kParseOptions | XML_PARSE_IGNORE_ENC);
}

}  // namespace

ParseResult ParseMemory(const std::string& text, bool preserveWhiteSpace, bool recordEnds) {
  if (text.size() > static_cast<size_t>(INT_MAX)) return IoFailure("The text is too large to parse");
  ParserContext pc(TreeMode(preserveWhiteSpace), text.size());
  ElementEnds ends;
  if (recordEnds) pc.RecordsElementEnds(ends);
  ParseResult r = pc.Finish(ParseText(pc, text));
  if (r.doc != nullptr) r.elementEnds = std::move(ends);
  r.sourceSize = text.size();
  r.declaredEncoding = DeclaredXmlEncoding(text);
  return r;
}

ParseResult ParseFile(const std::string& path, bool preserveWhiteSpace) {
  // O_NONBLOCK: a pipe is refused below instead of waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return IoFailure("The file could not be opened: " + path);
  struct stat info {};
  char head[512];
  const ssize_t headRead = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? pread(fd, head, sizeof head, 0) : -1;
  if (headRead < 0) {
    close(fd);
    return IoFailure("The file could not be read: " + path);
  }
  const size_t headSize = static_cast<size_t>(headRead);
  ParserContext pc(TreeMode(preserveWhiteSpace), static_cast<size_t>(info.st_size));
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

namespace gs {

XmlParseError CheckWellFormedText(const std::string& utf8) {
  if (utf8.size() > static_cast<size_t>(INT_MAX)) return detail::IoFailure("The text is too large to parse").error;
  detail::ParserContext pc(detail::ParseMode::CheckOnly, utf8.size());
  // The document holds nothing but the declarations; it goes at once.
  const detail::ParseResult r = pc.Finish(detail::ParseText(pc, utf8));
  if (r.doc != nullptr) xmlFreeDoc(r.doc);
  return r.error;
}

XmlParseError StreamXmlText(const std::string& utf8, XmlTextEvents& Events) {
  if (utf8.size() > static_cast<size_t>(INT_MAX)) return detail::IoFailure("The text is too large to parse").error;
  detail::ParserContext pc(detail::ParseMode::Stream, utf8.size());
  pc.Streams(Events);
  const detail::ParseResult r = pc.Finish(detail::ParseText(pc, utf8));
  if (r.doc != nullptr) xmlFreeDoc(r.doc);
  return r.error;
}

}  // namespace gs
