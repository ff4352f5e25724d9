#include "annot_plain_tokens.h"

#include <cstdint>
#include <utility>

#include "lz_xml.h"

namespace gs::annot {
namespace {

bool isBreak(char c) { return c == '\r' || c == '\n'; }

bool startsAt(std::string_view text, size_t at, std::string_view part) { return text.substr(at, part.size()) == part; }

// The length of the reference at text[at] ('&') that the serialiser writes
// back the same way: &amp; &lt; &gt; everywhere, &quot; in attribute
// values; 0 for any other.
size_t keptReference(std::string_view text, size_t at, bool inAttribute) {
  for (std::string_view reference : {"&amp;", "&lt;", "&gt;"})
    if (startsAt(text, at, reference)) return reference.size();
  return inAttribute && startsAt(text, at, "&quot;") ? 6 : 0;
}

char referencedCharacter(std::string_view reference) {
  return reference == "&amp;" ? '&' : reference == "&lt;" ? '<' : reference == "&gt;" ? '>' : '"';
}

// A namespace binding made by a start tag; prefix empty for the default.
struct Binding {
  std::string_view prefix, uri;
};

struct OpenElement {
  std::string_view name;
  size_t bindings;  // the bindings in force outside it
};

class Reader {
 public:
  Reader(std::string_view text, PlainTokens& out) : text_(text), out_(out) {}

  bool Read() {
    if (text_.size() >= PlainToken::kNoAna || Peek(0) != '<') return false;
    bool rootDone = false;
    while (at_ < text_.size()) {
      if (startsAt(text_, at_, "<?")) {
        if (!ProcessingInstruction()) return false;
      } else if (startsAt(text_, at_, "<!--")) {
        if (!Skip("-->")) return false;
      } else if (!rootDone && Peek(1) != '!' && Peek(1) != '/' && Peek(1) != '?') {
        if (!Element()) return false;
        rootDone = true;
      } else {
        return false;
      }
      // The serialiser puts one line break after each top-level part.
      if (at_ == text_.size()) break;
      if (startsAt(text_, at_, "\r\n"))
        at_ += 2;
      else if (isBreak(Peek(0)))
        ++at_;
      else
        return false;
      if (at_ < text_.size() && Peek(0) != '<') return false;
    }
    return rootDone;
  }

 private:
  char Peek(size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

  // Moves past the next End, false when there is none.
  bool Skip(std::string_view end) {
    const size_t found = text_.find(end, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }

  // <?target?> or <?target data?> with one blank before the data: as the
  // serialiser writes an instruction.
  bool ProcessingInstruction() {
    const size_t start = at_;
    if (!Skip("?>")) return false;
    const std::string_view inside = text_.substr(start + 2, at_ - start - 4);
    const size_t blank = inside.find_first_of(" \t\r\n");
    if (blank == std::string_view::npos) return !inside.empty();
    return blank > 0 && inside[blank] == ' ' && blank + 1 < inside.size() &&
           inside.find_first_of(" \t\r\n", blank + 1) != blank + 1;
  }

  // The root element and everything in it.
  bool Element() {
    if (!StartTag()) return false;
    while (!open_.empty()) {
      if (at_ >= text_.size()) return false;
      if (text_[at_] != '<') {
        if (!Text(nullptr)) return false;
      } else if (startsAt(text_, at_, "</")) {
        if (!EndTag()) return false;
      } else if (startsAt(text_, at_, "<!--")) {
        if (!Skip("-->")) return false;
      } else if (startsAt(text_, at_, "<![CDATA[")) {
        // Sections in a row become one section.
        if (!Skip("]]>") || startsAt(text_, at_, "<![CDATA[")) return false;
      } else if (startsAt(text_, at_, "<?")) {
        if (!ProcessingInstruction()) return false;
      } else if (Peek(1) == '!') {
        return false;
      } else if (!StartTag()) {
        return false;
      }
    }
    return true;
  }

  // A run of text up to the next '<'; its decoded form into Decoded when
  // given. A '>' would be written back as a reference.
  bool Text(std::string* decoded) {
    const size_t end = text_.find('<', at_);
    if (end == std::string_view::npos) return false;
    for (size_t i = at_; i < end; ++i) {
      const char c = text_[i];
      if (c == '>') return false;
      if (c != '&') {
        if (decoded) decoded->push_back(c);
        continue;
      }
      const size_t length = keptReference(text_, i, false);
      if (length == 0) return false;
      if (decoded) decoded->push_back(referencedCharacter(text_.substr(i, length)));
      i += length - 1;
    }
    at_ = end;
    return true;
  }

  bool EndTag() {
    const OpenElement& element = open_.back();
    if (!startsAt(text_, at_ + 2, element.name) || at_ + 2 + element.name.size() >= text_.size() ||
        text_[at_ + 2 + element.name.size()] != '>')
      return false;
    // An element without content is written as <a/>.
    if (lastStartTagEnd_ == at_) return false;
    at_ += 3 + element.name.size();
    bindings_.resize(element.bindings);
    open_.pop_back();
    return true;
  }

  // The namespace a prefix stands for where the reader is; false when the
  // prefix is not declared.
  bool Resolve(std::string_view prefix, std::string_view& uri) const {
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it)
      if (it->prefix == prefix) {
        uri = it->uri;
        return true;
      }
    if (prefix.empty()) {
      uri = {};
      return true;
    }
    return false;
  }

  // A start tag: the name, then " name=\"value\"" for each attribute,
  // namespace declarations first, then '>' or "/>".
  bool StartTag() {
    size_t i = at_ + 1;
    const size_t nameEnd = text_.find_first_of(" />\t\r\n", i);
    if (nameEnd == std::string_view::npos || nameEnd == i) return false;
    const std::string_view name = text_.substr(i, nameEnd - i);
    i = nameEnd;
    const size_t outerBindings = bindings_.size();
    uint32_t anaValue = PlainToken::kNoAna;
    bool attributeSeen = false;
    while (i < text_.size() && text_[i] == ' ') {
      const size_t equals = text_.find('=', i + 1);
      if (equals == std::string_view::npos || equals == i + 1 || equals + 1 >= text_.size() || text_[equals + 1] != '"')
        return false;
      const std::string_view attribute = text_.substr(i + 1, equals - i - 1);
      if (attribute.find_first_of(" \t\r\n/>'\"") != std::string_view::npos) return false;
      const size_t valueStart = equals + 2;
      const size_t valueEnd = text_.find('"', valueStart);
      if (valueEnd == std::string_view::npos) return false;
      const std::string_view value = text_.substr(valueStart, valueEnd - valueStart);
      const bool declaration = attribute == "xmlns" || startsAt(attribute, 0, "xmlns:");
      if (declaration) {
        // Declarations are written before the attributes; an empty or
        // referencing namespace name and the xml prefix are written
        // otherwise than they are read.
        if (attributeSeen || value.empty() || value.find_first_of("&<>\t\r\n") != std::string_view::npos ||
            attribute == "xmlns:xml")
          return false;
        bindings_.push_back({attribute.size() > 5 ? attribute.substr(6) : std::string_view(), value});
      } else {
        attributeSeen = true;
        for (size_t k = 0; k < value.size(); ++k) {
          const char c = value[k];
          if (c == '>' || c == '<' || c == '\t' || c == '\r' || c == '\n') return false;
          if (c == '&') {
            const size_t length = keptReference(value, k, true);
            if (length == 0) return false;
            k += length - 1;
          }
        }
        if (attribute == "ana") anaValue = static_cast<uint32_t>(valueStart);
      }
      i = valueEnd + 1;
    }
    const bool empty = startsAt(text_, i, "/>");
    if (!empty && !startsAt(text_, i, ">")) return false;

    const size_t colon = name.find(':');
    std::string_view uri;
    if (!Resolve(colon == std::string_view::npos ? std::string_view() : name.substr(0, colon), uri)) return false;
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    const bool token = uri == TEI_NAMESPACE && (local == "w" || local == "pc" || local == "seg");
    at_ = i + (empty ? 2 : 1);
    lastStartTagEnd_ = empty ? SIZE_MAX : at_;
    if (!token) {
      if (empty)
        bindings_.resize(outerBindings);
      else
        open_.push_back({name, outerBindings});
      return true;
    }
    PlainToken plain{static_cast<uint32_t>(i), anaValue, {}};
    if (!empty) {
      // A token holds one run of text (or none) and then its end tag.
      const size_t textStart = at_;
      if (Peek(0) != '<') {
        const size_t end = text_.find('<', at_);
        const bool references = text_.substr(at_, end - at_).find('&') != std::string_view::npos;
        std::string decoded;
        if (!Text(references ? &decoded : nullptr)) return false;
        if (references) {
          out_.decoded.push_back(std::move(decoded));
          plain.text = out_.decoded.back();
        } else {
          plain.text = text_.substr(textStart, at_ - textStart);
        }
      }
      if (!startsAt(text_, at_, "</")) return false;
      open_.push_back({name, outerBindings});
      if (!EndTag()) return false;
    } else {
      bindings_.resize(outerBindings);
    }
    out_.tokens.push_back(plain);
    return true;
  }

  std::string_view text_;
  PlainTokens& out_;
  size_t at_ = 0;
  size_t lastStartTagEnd_ = SIZE_MAX;
  std::vector<Binding> bindings_;
  std::vector<OpenElement> open_;
};

}  // namespace

bool ReadPlainTokens(std::string_view Text, PlainTokens& Out) {
  Out.tokens.clear();
  Out.decoded.clear();
  return Reader(Text, Out).Read();
}

std::string WithAnaValues(std::string_view Text, const std::vector<PlainToken>& Tokens,
                          const std::vector<const std::string*>& Values) {
  size_t size = Text.size();
  for (size_t k = 0; k < Tokens.size(); ++k)
    if (Values[k]) size += Values[k]->size() * 6 + 8;
  std::string out;
  out.reserve(size);
  size_t copied = 0;
  for (size_t k = 0; k < Tokens.size(); ++k) {
    if (!Values[k]) continue;
    const PlainToken& token = Tokens[k];
    if (token.anaValue != PlainToken::kNoAna) {
      out.append(Text.substr(copied, token.anaValue - copied));
      gs::AppendXmlAttributeValue(out, *Values[k]);
      copied = Text.find('"', token.anaValue);
    } else {
      out.append(Text.substr(copied, token.tagEnd - copied));
      out += " ana=\"";
      gs::AppendXmlAttributeValue(out, *Values[k]);
      out += '"';
      copied = token.tagEnd;
    }
  }
  out.append(Text.substr(copied));
  return out;
}

}  // namespace gs::annot
