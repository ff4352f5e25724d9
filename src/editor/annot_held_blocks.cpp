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

std::string renderBlock(const HeldBlock& block, const std::unordered_map<int, const ListedEntry*>& byKey,
                        const Edit* newEntries) {
  const std::string_view text(block.text);
  std::vector<Edit> edits;
  bool kept = false;
  for (const FsSlot& slot : block.fsSlots) {
    const auto found = byKey.find(slot.key);
    if (found != byKey.end()) {
      kept = true;
      if (found->second->xml != slot.pairedXml) edits.push_back({slot.begin, slot.end, found->second->xml});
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

std::vector<FsSlot> FeatureStructureSlots(const std::string& BlockText, BlockForm Form) {
  std::vector<FsSlot> fsSlots;
  const std::string_view text(BlockText);
  const size_t root = text.find(Form == BlockForm::StandOff ? "<standOff" : "<div type=\"annotations\">");
  if (root == std::string_view::npos) return fsSlots;
  const size_t rootEnd = MarkupEnd(text, root);
  if (rootEnd == std::string_view::npos || text[rootEnd - 1] == '/') return fsSlots;
  int depth = 1;
  size_t slotStart = std::string_view::npos;
  for (size_t pos = text.find('<', rootEnd); pos != std::string_view::npos && depth > 0;
       pos = text.find('<', pos)) {
    const std::string_view rest = text.substr(pos);
    if (rest.substr(0, 4) == "<!--" || rest.substr(0, 9) == "<![CDATA[" || rest.substr(0, 2) == "<?") {
      const std::string_view close = rest[1] == '?' ? "?>" : rest[2] == '-' ? "-->" : "]]>";
      const size_t end = text.find(close, pos + 2);
      if (end == std::string_view::npos) break;
      pos = end + close.size();
      continue;
    }
    const size_t end = MarkupEnd(text, pos);
    if (end == std::string_view::npos) break;
    const std::string_view tag = text.substr(pos, end + 1 - pos);
    if (rest.substr(0, 2) == "</") {
      --depth;
      if (depth == 1 && slotStart != std::string_view::npos) {
        fsSlots.back().end = end + 1;
        slotStart = std::string_view::npos;
      }
    } else if (tag.size() > 2 && tag[1] != '!') {
      const bool empty = tag[tag.size() - 2] == '/';
      if (depth == 1 && elementName(tag) == "fs") {
        FsSlot slot;
        slot.begin = pos;
        slot.end = end + 1;
        slot.id = idOf(tag);
        fsSlots.push_back(std::move(slot));
        if (!empty) slotStart = pos;
      }
      if (!empty) ++depth;
    }
    pos = end + 1;
  }
  // A structure that never closes is no slot: it is left as it stands.
  if (slotStart != std::string_view::npos) fsSlots.pop_back();
  return fsSlots;
}

HeldApart HoldBlocksApart(const std::vector<std::string_view>& Lines) {
  HeldApart result;
  result.kept.reserve(Lines.size());
  size_t waiting = 0;  // blocks that wait for the line after them
  size_t i = 0;
  while (i < Lines.size()) {
    if (!IsAnnotationStart(Lines[i])) {
      for (; waiting < result.blocks.size(); ++waiting) result.blocks[waiting].lineAfter = std::string(Lines[i]);
      result.kept.push_back(Lines[i++]);
      continue;
    }
    const size_t end = AnnotationBlockEnd(Lines, i);
    if (end == Lines.size()) {
      result.kept.insert(result.kept.end(), Lines.begin() + static_cast<long>(i), Lines.end());
      if (waiting < result.blocks.size()) {
        for (; waiting < result.blocks.size(); ++waiting) result.blocks[waiting].lineAfter = std::string(Lines[i]);
      }
      i = Lines.size();
      break;
    }
    HeldBlock block;
    block.form = FormOfStartLine(Lines[i]);
    for (size_t j = i; j <= end; ++j) {
      block.text.append(Lines[j]);
      block.text += KCrLf;
    }
    block.fsSlots = FeatureStructureSlots(block.text, block.form);
    block.linesBefore = result.kept.size();
    block.atStart = result.kept.empty();
    if (!block.atStart) block.lineBefore = std::string(result.kept.back());
    result.blocks.push_back(std::move(block));
    i = end + 1;
  }
  for (; waiting < result.blocks.size(); ++waiting) result.blocks[waiting].atEnd = true;
  return result;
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

  std::string out;
  out.reserve(Pages.size() + Pages.size() / 8 + 256);
  size_t next = 0, outLines = 0;
  for (size_t i = 0; i <= lines.size(); ++i) {
    for (; next < order.size() && order[next].first == i; ++next) {
      const size_t b = order[next].second;
      const std::string block = renderBlock(Blocks[b], byKey, b == receiver ? &newEntries : nullptr);
      const size_t count = gs::TextLines(block).size();
      if (Taken && count > 0) Taken->push_back({outLines + i, count});
      outLines += count;
      out += block;
    }
    if (i == lines.size()) break;
    out.append(lines[i]);
    out += KCrLf;
  }
  return out;
}

}  // namespace gs::annot
