#include "annot_held_blocks.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_map>

#include "lz_doctext.h"
#include "lz_xmltext.h"

namespace gs::annot {

namespace {

const std::string KCrLf = "\r\n";

bool isBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string_view elementName(std::string_view tag) {
  size_t end = 1;
  while (end < tag.size() && tag[end] != ' ' && tag[end] != '\t' && tag[end] != '\r' && tag[end] != '\n' &&
         tag[end] != '/' && tag[end] != '>')
    ++end;
  return tag.substr(1, end - 1);
}

// The value of xml:id in a start tag, in double or single quotes.
std::string idOf(std::string_view tag) {
  const size_t at = tag.find("xml:id=");
  if (at == std::string_view::npos || at + 8 > tag.size()) return {};
  const char quote = tag[at + 7];
  if (quote != '"' && quote != '\'') return {};
  const size_t end = tag.find(quote, at + 8);
  return end == std::string_view::npos ? std::string() : std::string(tag.substr(at + 8, end - at - 8));
}

// The value of attribute Name in a start tag (either quote), empty when
// the tag has none.
std::string_view attributeValue(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const char before = tag[at - 1];
    if (before != ' ' && before != '\t' && before != '\r' && before != '\n') continue;
    size_t p = at + name.size();
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\r' || tag[p] == '\n')) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\r' || tag[p] == '\n')) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
    const size_t end = tag.find(tag[p], p + 1);
    if (end == std::string_view::npos) return {};
    return tag.substr(p + 1, end - p - 1);
  }
  return {};
}

enum class MarkupKind { None, Start, Empty, End, Other };
struct Markup {
  MarkupKind kind = MarkupKind::None;
  size_t begin = 0, end = 0;  // from its "<" to just past its ">"
};

// The markup of a text one piece after the other: start, empty and end
// tags, and the rest (comments, CDATA sections, processing instructions,
// declarations) as Other, read whole so that nothing inside them is taken
// for a tag. Ends (None) where the text ends or a piece never closes.
class MarkupWalk {
 public:
  explicit MarkupWalk(std::string_view Text, size_t From = 0) : text_(Text), pos_(From) {}

  Markup Next() {
    const size_t lt = text_.find('<', pos_);
    if (lt == std::string_view::npos) return {};
    const std::string_view rest = text_.substr(lt);
    const auto closedBy = [&](std::string_view close, size_t from) -> Markup {
      const size_t end = text_.find(close, lt + from);
      if (end == std::string_view::npos) return {};
      pos_ = end + close.size();
      return {MarkupKind::Other, lt, pos_};
    };
    if (rest.substr(0, 4) == "<!--") return closedBy("-->", 4);
    if (rest.substr(0, 9) == "<![CDATA[") return closedBy("]]>", 9);
    if (rest.substr(0, 2) == "<?") return closedBy("?>", 2);
    const size_t gt = MarkupEnd(text_, lt);
    if (gt == std::string_view::npos) return {};
    pos_ = gt + 1;
    if (rest.size() > 1 && rest[1] == '!') return {MarkupKind::Other, lt, pos_};
    if (rest.size() > 1 && rest[1] == '/') return {MarkupKind::End, lt, pos_};
    return {text_[gt - 1] == '/' ? MarkupKind::Empty : MarkupKind::Start, lt, pos_};
  }

 private:
  std::string_view text_;
  size_t pos_;
};

size_t lineStartOf(std::string_view text, size_t at) {
  const size_t brk = at == 0 ? std::string_view::npos : text.find_last_of("\r\n", at - 1);
  return brk == std::string_view::npos ? 0 : brk + 1;
}

// The end of the line break at or after At (the text's end when none).
size_t afterLineBreak(std::string_view text, size_t lineEnd) {
  if (lineEnd >= text.size()) return text.size();
  return lineEnd + (text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n' ? 2 : 1);
}

size_t lineEndOf(std::string_view text, size_t at) {
  const size_t end = text.find_first_of("\r\n", at);
  return end == std::string_view::npos ? text.size() : end;
}

// What of a text a block holds apart: its whole lines where only blanks
// share them with it, else from or up to its own edge.
struct HeldRange {
  size_t begin = 0, end = 0;
  bool glueBefore = false, glueAfter = false;
};

HeldRange heldRange(std::string_view text, const BlockSpan& span) {
  HeldRange range{span.begin, span.end, false, false};
  const size_t lineStart = lineStartOf(text, span.begin);
  if (isBlank(text.substr(lineStart, span.begin - lineStart)))
    range.begin = lineStart;
  else
    range.glueBefore = true;
  const size_t lineEnd = lineEndOf(text, span.end);
  if (isBlank(text.substr(span.end, lineEnd - span.end)))
    range.end = afterLineBreak(text, lineEnd);
  else
    range.glueAfter = true;
  return range;
}

std::string withCrLf(std::string_view text) { return gs::WithLineBreaks(text, KCrLf); }

struct Edit {
  size_t from, to;
  std::string text;
};

std::string applied(const std::string& text, std::vector<Edit>& edits) {
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from < b.from; });
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (const Edit& e : edits) {
    out.append(text, pos, e.from - pos);
    out += e.text;
    pos = e.to;
  }
  out.append(text, pos, std::string::npos);
  return out;
}

// What is left of a block with no structure in it, blanks aside.
bool isEmptyBlock(const std::string& text, BlockForm form) {
  std::string compact;
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  return compact == (form == BlockForm::StandOff ? "<standOff></standOff>" : "<divtype=\"annotations\"></div>");
}

// The new entries' text and where it goes in the block; npos when the
// block cannot take them (no structure and no closing tag).
Edit newEntriesEdit(const HeldBlock& block, const std::vector<const ListedEntry*>& news) {
  const std::string_view text(block.text);
  std::string insert;
  if (!block.fsSlots.empty()) {
    const FsSlot& last = block.fsSlots.back();
    const size_t lineStart = lineStartOf(text, last.begin);
    const size_t lineEnd = lineEndOf(text, last.end);
    if (isBlank(text.substr(last.end, lineEnd - last.end)) && lineEnd < text.size()) {
      const std::string_view indent = text.substr(lineStart, last.begin - lineStart);
      const std::string prefix = isBlank(indent) ? std::string(indent) : std::string();
      for (const ListedEntry* e : news) insert += prefix + e->xml + KCrLf;
      const size_t at = afterLineBreak(text, lineEnd);
      return {at, at, insert};
    }
    for (const ListedEntry* e : news) insert += KCrLf + e->xml;
    return {last.end, last.end, insert};
  }
  const size_t closing = text.rfind(block.form == BlockForm::StandOff ? "</standOff" : "</div>");
  if (closing == std::string_view::npos) return {std::string::npos, std::string::npos, {}};
  const size_t lineStart = lineStartOf(text, closing);
  const std::string_view indent = text.substr(lineStart, closing - lineStart);
  if (isBlank(indent)) {
    for (const ListedEntry* e : news) insert += std::string(indent) + "   " + e->xml + KCrLf;
    return {lineStart, lineStart, insert};
  }
  for (const ListedEntry* e : news) insert += KCrLf + e->xml;
  return {closing, closing, insert + KCrLf};
}

size_t leadingBlanks(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return n;
}

// The smallest indentation beyond Base among the lines after the first
// that begin with markup; 0 when none has any.
size_t indentStep(const std::vector<std::string_view>& lines, size_t base) {
  size_t step = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t blanks = leadingBlanks(lines[i]);
    if (blanks > base && blanks < lines[i].size() && lines[i][blanks] == '<' && (step == 0 || blanks - base < step))
      step = blanks - base;
  }
  return step;
}

// An edited structure laid out as its slot was: the pane gives it back
// re-indented from column 0 in steps of its own; its lines after the first
// go as deep as there, counted in the block's own step from the slot's own
// indentation, so an edit changes values, not the block's layout.
std::string laidOutAsSlot(const std::string& xml, std::string_view text, const FsSlot& slot) {
  const std::vector<std::string_view> lines = gs::TextLines(xml);
  const size_t newStep = indentStep(lines, 0);
  if (lines.size() < 2 || newStep == 0) return xml;
  const size_t lineStart = lineStartOf(text, slot.begin);
  const std::string_view first = text.substr(lineStart, slot.begin - lineStart);
  const std::string_view indent = first.substr(0, leadingBlanks(first));
  const std::vector<std::string_view> own = gs::TextLines(text.substr(slot.begin, slot.end - slot.begin));
  size_t ownStep = indentStep(own, indent.size());
  char blank = ' ';
  for (size_t i = 1; i < own.size(); ++i)
    if (leadingBlanks(own[i]) > indent.size()) {
      blank = own[i][indent.size()];
      break;
    }
  if (ownStep == 0) ownStep = newStep;
  std::string out(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    out += KCrLf;
    const size_t blanks = leadingBlanks(lines[i]);
    if (blanks == lines[i].size() || lines[i][blanks] != '<') {
      out += lines[i];
      continue;
    }
    const size_t depth = (blanks + newStep / 2) / newStep;
    out += indent;
    out.append(depth * ownStep, blank);
    out += lines[i].substr(blanks);
  }
  return out;
}

std::string renderBlock(const HeldBlock& block, const std::unordered_map<int, const ListedEntry*>& byKey,
                        const Edit* newEntries) {
  const std::string_view text(block.text);
  std::vector<Edit> edits;
  bool kept = false;
  for (const FsSlot& slot : block.fsSlots) {
    const auto found = byKey.find(slot.key);
    if (found != byKey.end()) {
      kept = true;
      if (found->second->xml != slot.pairedXml)
        edits.push_back({slot.begin, slot.end, laidOutAsSlot(found->second->xml, text, slot)});
      continue;
    }
    // Gone from the list: alone on its line, the line goes with it.
    const size_t lineStart = lineStartOf(text, slot.begin);
    const size_t lineEnd = lineEndOf(text, slot.end);
    if (isBlank(text.substr(lineStart, slot.begin - lineStart)) && isBlank(text.substr(slot.end, lineEnd - slot.end)))
      edits.push_back({lineStart, afterLineBreak(text, lineEnd), {}});
    else
      edits.push_back({slot.begin, slot.end, {}});
  }
  if (newEntries) {
    kept = true;
    edits.push_back(*newEntries);
  }
  std::string out = applied(block.text, edits);
  // A plain block whose structures all left the list goes with them.
  if (!kept && !block.fsSlots.empty() && isEmptyBlock(out, block.form)) return {};
  return out;
}

// The index of the page line before which the block goes back: where the
// lines around it are found again (the nearest such place to where it
// stood), else where one of them is, else before the document's end tag.
size_t placeOf(const HeldBlock& block, const std::vector<std::string_view>& lines) {
  const size_t n = lines.size();
  const size_t hint = std::min(block.linesBefore, n);
  const auto beforeFits = [&](size_t p) {
    return p == 0 ? block.atStart : !block.atStart && lines[p - 1] == block.lineBefore;
  };
  const auto afterFits = [&](size_t p) { return p == n ? block.atEnd : !block.atEnd && lines[p] == block.lineAfter; };
  const auto nearest = [&](const auto& fits) -> std::optional<size_t> {
    for (size_t d = 0; d <= std::max(hint, n - hint); ++d) {
      if (d <= hint && fits(hint - d)) return hint - d;
      if (hint + d <= n && fits(hint + d)) return hint + d;
    }
    return std::nullopt;
  };
  if (const auto p = nearest([&](size_t p) { return beforeFits(p) && afterFits(p); })) return *p;
  if (const auto p = nearest(beforeFits)) return *p;
  if (const auto p = nearest(afterFits)) return *p;
  const std::string_view end = block.form == BlockForm::StandOff ? "</TEI>" : "</body>";
  for (size_t i = n; i-- > 0;)
    if (lines[i].find(end) != std::string_view::npos) return i;
  return hint;
}

}  // namespace

std::vector<BlockSpan> FindBlocks(std::string_view Text) {
  std::vector<BlockSpan> blocks;
  // Most texts name neither form anywhere: no need to read their markup.
  if (Text.find("<standOff") == std::string_view::npos && Text.find("annotations") == std::string_view::npos)
    return blocks;
  MarkupWalk walk(Text);
  BlockSpan open;
  // The elements open inside the block being read, itself first. An end
  // tag that closes another one ends the search: the text is not
  // well-formed there, and what follows is no block.
  std::vector<std::string_view> names;
  for (Markup m = walk.Next(); m.kind != MarkupKind::None; m = walk.Next()) {
    if (m.kind == MarkupKind::Other) continue;
    const std::string_view tag = Text.substr(m.begin, m.end - m.begin);
    if (!names.empty()) {
      if (m.kind == MarkupKind::Start) names.push_back(elementName(tag));
      if (m.kind != MarkupKind::End) continue;
      if (elementName(tag.substr(1)) != names.back()) break;
      names.pop_back();
      if (names.empty()) {
        open.end = m.end;
        blocks.push_back(open);
      }
      continue;
    }
    if (m.kind == MarkupKind::End) continue;
    const std::string_view name = elementName(tag);
    BlockForm form;
    if (name == "standOff")
      form = BlockForm::StandOff;
    else if (name == "div" && attributeValue(tag, "type") == "annotations")
      form = BlockForm::Div;
    else
      continue;
    open = {m.begin, m.end, form};
    if (m.kind == MarkupKind::Empty)
      blocks.push_back(open);
    else
      names.push_back(name);
  }
  return blocks;
}

bool HoldsBlock(std::string_view Text) { return !FindBlocks(Text).empty(); }

std::vector<FsSlot> FeatureStructureSlots(const std::string& BlockText, BlockForm Form) {
  std::vector<FsSlot> fsSlots;
  const std::vector<BlockSpan> roots = FindBlocks(BlockText);
  const auto root = std::find_if(roots.begin(), roots.end(), [&](const BlockSpan& b) { return b.form == Form; });
  if (root == roots.end()) return fsSlots;
  const std::string_view text = std::string_view(BlockText).substr(0, root->end);
  MarkupWalk walk(text, root->begin);
  const Markup rootTag = walk.Next();
  if (rootTag.kind != MarkupKind::Start) return fsSlots;
  int depth = 1;
  for (Markup m = walk.Next(); m.kind != MarkupKind::None && depth > 0; m = walk.Next()) {
    if (m.kind == MarkupKind::Other) continue;
    if (m.kind == MarkupKind::End) {
      if (--depth == 1 && !fsSlots.empty() && fsSlots.back().end == 0) fsSlots.back().end = m.end;
      continue;
    }
    if (depth == 1 && elementName(text.substr(m.begin, m.end - m.begin)) == "fs") {
      FsSlot slot;
      slot.begin = m.begin;
      slot.end = m.kind == MarkupKind::Empty ? m.end : 0;
      slot.id = idOf(text.substr(m.begin, m.end - m.begin));
      fsSlots.push_back(std::move(slot));
    }
    if (m.kind == MarkupKind::Start) ++depth;
  }
  // A structure that never closes is no slot: it is left as it stands.
  if (!fsSlots.empty() && fsSlots.back().end == 0) fsSlots.pop_back();
  return fsSlots;
}

HeldApart HoldBlocksApart(std::string_view Text) {
  HeldApart result;
  const std::vector<BlockSpan> spans = FindBlocks(Text);
  if (spans.empty()) {
    result.kept = gs::TextLines(Text);
    return result;
  }
  result.kept.reserve(static_cast<size_t>(std::count(Text.begin(), Text.end(), '\n')) + spans.size() + 1);
  size_t waiting = 0;  // blocks that wait for the line after them
  size_t pos = 0;
  const auto keep = [&](size_t from, size_t to) {
    const size_t before = result.kept.size();
    const std::vector<std::string_view> lines = gs::TextLines(Text.substr(from, to - from));
    result.kept.insert(result.kept.end(), lines.begin(), lines.end());
    if (result.kept.size() > before)
      for (; waiting < result.blocks.size(); ++waiting) result.blocks[waiting].lineAfter = std::string(result.kept[before]);
  };
  for (const BlockSpan& span : spans) {
    const HeldRange range = heldRange(Text, span);
    keep(pos, range.begin);
    HeldBlock block;
    block.form = span.form;
    block.glueBefore = range.glueBefore && range.begin > pos;
    block.afterBlock = range.glueBefore && range.begin == pos;
    block.glueAfter = range.glueAfter;
    block.text = withCrLf(Text.substr(range.begin, range.end - range.begin));
    if (!block.glueAfter && (block.text.size() < 2 || block.text.compare(block.text.size() - 2, 2, KCrLf) != 0))
      block.text += KCrLf;
    block.fsSlots = FeatureStructureSlots(block.text, block.form);
    block.linesBefore = result.kept.size();
    block.atStart = result.kept.empty();
    if (!block.atStart) block.lineBefore = std::string(result.kept.back());
    result.blocks.push_back(std::move(block));
    pos = range.end;
  }
  keep(pos, Text.size());
  for (; waiting < result.blocks.size(); ++waiting) result.blocks[waiting].atEnd = true;
  return result;
}

std::string WithoutHeldBlocks(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  size_t pos = 0;
  for (const BlockSpan& span : FindBlocks(Text)) {
    const HeldRange range = heldRange(Text, span);
    out.append(Text.substr(pos, range.begin - pos));
    pos = range.end;
  }
  out.append(Text.substr(pos));
  return out;
}

void PairSlots(std::vector<HeldBlock>& Blocks, std::vector<ListedEntry>& Entries, int& NextKey, bool AtLoad) {
  std::unordered_map<std::string, std::deque<size_t>> byId;
  for (size_t i = 0; i < Entries.size(); ++i) byId[Entries[i].id].push_back(i);
  std::vector<bool> paired(Entries.size(), false);
  for (HeldBlock& block : Blocks) {
    std::vector<FsSlot> fsSlots;
    for (FsSlot& slot : block.fsSlots) {
      const auto found = byId.find(slot.id);
      // A structure no entry stands for is not the list's: it stays as written.
      if (found == byId.end() || found->second.empty()) continue;
      ListedEntry& entry = Entries[found->second.front()];
      paired[found->second.front()] = true;
      found->second.pop_front();
      if (entry.key < 0) entry.key = NextKey++;
      slot.key = entry.key;
      slot.pairedXml = entry.xml;
      fsSlots.push_back(std::move(slot));
    }
    block.fsSlots = std::move(fsSlots);
  }
  if (!AtLoad) return;
  for (size_t i = 0; i < Entries.size(); ++i)
    if (!paired[i]) Entries[i].key = -2;
}

std::string WithBlocksBack(std::string_view Pages, const std::vector<HeldBlock>& Blocks,
                           const std::vector<ListedEntry>& Entries, bool& Placed, std::vector<BlockLines>* Taken) {
  std::unordered_map<int, const ListedEntry*> byKey;
  std::vector<const ListedEntry*> news;
  for (const ListedEntry& e : Entries) {
    if (e.key >= 0) byKey.emplace(e.key, &e);
    if (e.key == -1) news.push_back(&e);
  }
  // New entries follow the last structure of the document; a document
  // whose blocks hold none gets them in its first block that can take them.
  Placed = news.empty();
  size_t receiver = Blocks.size();
  Edit newEntries{std::string::npos, std::string::npos, {}};
  if (!news.empty()) {
    for (size_t b = Blocks.size(); b-- > 0;)
      if (!Blocks[b].fsSlots.empty()) {
        receiver = b;
        break;
      }
    for (size_t b = 0; receiver == Blocks.size() && b < Blocks.size(); ++b)
      if (newEntriesEdit(Blocks[b], news).from != std::string::npos) receiver = b;
    if (receiver < Blocks.size()) {
      newEntries = newEntriesEdit(Blocks[receiver], news);
      Placed = true;
    }
  }

  const std::vector<std::string_view> lines = gs::TextLines(Pages);
  std::vector<std::pair<size_t, size_t>> order;  // (page line, block)
  order.reserve(Blocks.size());
  for (size_t b = 0; b < Blocks.size(); ++b) order.emplace_back(placeOf(Blocks[b], lines), b);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // Lines are written without their break until it is known whether the
  // next piece joins them on their line: a block joins the page line it
  // stood after (or the block it followed) when that stands before it
  // again, and a page line joins the block it followed likewise.
  std::string out;
  out.reserve(Pages.size() + Pages.size() / 8 + 256);
  bool open = false;                  // the last piece still lacks its break
  const HeldBlock* lastBlock = nullptr;  // the last piece, when a block
  size_t outLines = 0, lineStart = 0;
  BlockLines* lastTaken = nullptr;
  const auto breakUnless = [&](bool glued) {
    if (!open || glued) return;
    out += KCrLf;
    ++outLines;
    lineStart = out.size();
  };
  size_t next = 0;
  for (size_t i = 0; i <= lines.size(); ++i) {
    for (; next < order.size() && order[next].first == i; ++next) {
      const HeldBlock& block = Blocks[order[next].second];
      const std::string text = renderBlock(block, byKey, order[next].second == receiver ? &newEntries : nullptr);
      if (text.empty()) continue;
      const bool afterLine = !lastBlock && open && block.glueBefore && i > 0 && lines[i - 1] == block.lineBefore;
      const bool afterItsBlock = lastBlock && open && lastBlock->glueAfter && block.afterBlock;
      breakUnless(afterLine || afterItsBlock);
      const size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
      open = text.back() != '\n';
      if (Taken) {
        Taken->push_back({outLines, breaks + (open ? 1 : 0), out.size() - lineStart, afterLine, false});
        lastTaken = &Taken->back();
      }
      out += text;
      outLines += breaks;
      if (breaks > 0) lineStart = out.size() - (text.size() - text.rfind('\n') - 1);
      lastBlock = &block;
    }
    if (i == lines.size()) break;
    const bool glued = lastBlock && open && lastBlock->glueAfter && lines[i] == lastBlock->lineAfter;
    breakUnless(glued);
    if (glued && lastTaken) lastTaken->gluedAfter = true;
    out.append(lines[i]);
    open = true;
    lastBlock = nullptr;
    lastTaken = nullptr;
  }
  breakUnless(false);
  return out;
}

PlaceInPages PlaceOf(const std::vector<BlockLines>& Blocks, int Line, int Pos) {
  // Page lines lie that many lines before their lines in the whole text.
  long shift = 0;
  const long line = Line;
  for (const BlockLines& block : Blocks) {
    const long first = static_cast<long>(block.first) + 1, last = first + static_cast<long>(block.count) - 1;
    if (line < first) break;
    if (line <= last) {
      const bool onPageLineBefore = line == first && block.gluedBefore && Pos <= static_cast<int>(block.column);
      if (!onPageLineBefore) {
        const int pos = line == first ? Pos - static_cast<int>(block.column) : Pos;
        return {true, static_cast<int>(line - first + 1), std::max(pos, 1)};
      }
      return {false, static_cast<int>(line - shift), Pos};
    }
    shift += static_cast<long>(block.count) - (block.gluedBefore ? 1 : 0) - (block.gluedAfter ? 1 : 0);
  }
  return {false, static_cast<int>(line - shift), Pos};
}

}  // namespace gs::annot
