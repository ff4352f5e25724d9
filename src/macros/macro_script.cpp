/*
 * Cuts macro scripts into statements and argument texts into arguments. SplitScript removes line
 * breaks and the words <macros> and </macros>. For a wrapped script it also decodes the five
 * predefined entities and drops an XML declaration. It then cuts at each ";" and after each "-->",
 * giving every statement its offset range and line in the original script through MappedText's
 * origin table. ReadAttributes turns an argument text into units that remember escapes, quotes and
 * separating commas, splits at the separators and strips each argument's ends. ArgumentTextProblem
 * checks quotes and parentheses with the same units, and SplitStatement cuts a statement at its
 * first "(".
 */
#include "macro_script.h"

#include <algorithm>
#include <string_view>

namespace gs {
namespace {

// Every byte from 0 to 32 counts as blank, control characters included. The unsigned cast keeps
// bytes above 127 from counting.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The script text being cut, each character with its offset in the
// original script, so that statements can name their place.
struct MappedText {
  std::string chars;
  // origin always has the same length as chars: origin[i] is the script offset of chars[i].
  std::vector<size_t> origin;

  void push(char c, size_t at) {
    chars.push_back(c);
    origin.push_back(at);
  }
};

// Breaks are removed, not replaced by a blank, so a statement continued on the next line joins up
// directly. For example, "x(1,\r\n2);" gives "x(1,2);", with the origin of "2" being 6.
MappedText withoutLineBreaks(const std::string& script) {
  MappedText out;
  out.chars.reserve(script.size());
  out.origin.reserve(script.size());
  for (size_t i = 0; i < script.size(); ++i)
    if (script[i] != '\r' && script[i] != '\n') out.push(script[i], i);
  return out;
}

// Every occurrence of each of Words removed.
MappedText withoutWords(const MappedText& in, const std::vector<std::string_view>& words) {
  MappedText out;
  out.chars.reserve(in.chars.size());
  out.origin.reserve(in.chars.size());
  const std::string_view text(in.chars);
  // At each position the words are tried in order, and a match is skipped whole; otherwise one
  // character is copied. Removed text leaves no entry in origin.
  for (size_t i = 0; i < text.size();) {
    bool skipped = false;
    for (const std::string_view word : words) {
      if (text.substr(i, word.size()) == word) {
        i += word.size();
        skipped = true;
        break;
      }
    }
    if (!skipped) {
      out.push(text[i], in.origin[i]);
      ++i;
    }
  }
  return out;
}

// The five predefined entities decoded in one pass ("&amp;lt;" gives "&lt;").
MappedText withEntitiesDecoded(const MappedText& in) {
  static const std::pair<std::string_view, char> entities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  MappedText out;
  out.chars.reserve(in.chars.size());
  out.origin.reserve(in.chars.size());
  const std::string_view text(in.chars);
  for (size_t i = 0; i < text.size();) {
    bool decoded = false;
    // A decoded character takes the origin of its "&". An unknown entity such as "&x;" is copied
    // as it stands.
    if (text[i] == '&') {
      for (const auto& [entity, character] : entities) {
        if (text.substr(i, entity.size()) == entity) {
          out.push(character, in.origin[i]);
          i += entity.size();
          decoded = true;
          break;
        }
      }
    }
    if (!decoded) {
      out.push(text[i], in.origin[i]);
      ++i;
    }
  }
  return out;
}

// A leading XML declaration (after blanks) dropped.
MappedText withoutDeclaration(const MappedText& in) {
  size_t start = 0;
  while (start < in.chars.size() && isBlank(in.chars[start])) ++start;
  // Only a declaration that comes first after blanks is dropped, together with those blanks.
  // Without a closing "?>" the text stays whole.
  if (in.chars.compare(start, 5, "<?xml") != 0) return in;
  const size_t close = in.chars.find("?>", start);
  if (close == std::string::npos) return in;
  MappedText out;
  out.chars = in.chars.substr(close + 2);
  out.origin.assign(in.origin.begin() + static_cast<long>(close + 2), in.origin.end());
  return out;
}

int lineOf(const std::vector<size_t>& lineStarts, size_t offset) {
  // lineStarts ascends from 0; the first start beyond the offset, minus one, is the zero-based
  // line. For example, starts {0,5,9} and offset 5 give 1.
  return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin()) - 1;
}

}  // namespace

bool IsWrappedScript(const std::string& Script) { return Script.find("<macros>") != std::string::npos; }

std::string DecodePredefinedEntities(const std::string& Text) {
  MappedText text;
  text.chars = Text;
  // The origins are zeros only to keep both vectors the same length; they are never read.
  text.origin.resize(Text.size());
  return withEntitiesDecoded(text).chars;
}

std::vector<MacroStatement> SplitScript(const std::string& Script) {
  return SplitScript(Script, IsWrappedScript(Script));
}

std::vector<MacroStatement> SplitScript(const std::string& Script, bool Wrapped) {
  std::vector<size_t> lineStarts{0};
  // For example, "a\r\nb\rc" gives line starts {0,3,5}.
  for (size_t i = 0; i < Script.size(); ++i) {
    // CR LF, LF and CR each end a line.
    if (Script[i] == '\n' || (Script[i] == '\r' && (i + 1 >= Script.size() || Script[i + 1] != '\n')))
      lineStarts.push_back(i + 1);
  }
  // Words are removed before entities are decoded, so "&lt;macros&gt;" in a wrapped script becomes
  // the text "<macros>" and stays.
  MappedText text = withoutWords(withoutLineBreaks(Script), {"<macros>", "</macros>"});
  if (Wrapped) text = withoutDeclaration(withEntitiesDecoded(text));

  std::vector<MacroStatement> statements;
  // Pieces are trimmed of blanks. Empty pieces, pieces starting with "/", and pieces starting with
  // "<!" (comments, cut off after their "-->") are dropped. end is one past the original offset of
  // the last character.
  auto addPiece = [&](size_t from, size_t to) {
    while (from < to && isBlank(text.chars[from])) ++from;
    while (to > from && isBlank(text.chars[to - 1])) --to;
    if (from == to) return;
    const std::string_view piece(text.chars.data() + from, to - from);
    if (piece.front() == '/' || piece.substr(0, 2) == "<!") return;
    MacroStatement statement;
    statement.text = std::string(piece);
    statement.begin = text.origin[from];
    statement.end = text.origin[to - 1] + 1;
    statement.line = lineOf(lineStarts, statement.begin);
    statements.push_back(std::move(statement));
  };
  size_t pieceStart = 0;
  for (size_t i = 0; i < text.chars.size(); ++i) {
    // The ";" stays at the end of its statement.
    if (text.chars[i] == ';') {
      addPiece(pieceStart, i + 1);
      pieceStart = i + 1;
    } else if (text.chars.compare(i, 3, "-->") == 0) {
      addPiece(pieceStart, i + 3);
      pieceStart = i + 3;
      // This skips the rest of "-->".
      i += 2;
    }
  }
  // Text after the last ";" also becomes a statement.
  addPiece(pieceStart, text.chars.size());
  return statements;
}

namespace {

// One character of an argument text with how it was written.
enum class UnitKind {
  Plain,          // as written outside quotes
  Quote,          // a single quote as written: opens or closes quotes
  EscapedQuote,   // \' : a quote that never opens or closes
  Literal,        // made by an escape or standing inside quotes
  Separator,      // an argument-separating comma
};

struct Unit {
  char c;
  UnitKind kind;
};

std::vector<Unit> tokenise(const std::string& s) {
  std::vector<Unit> units;
  units.reserve(s.size());
  bool inQuotes = false;
  // Unquoted commas become separators. Inside quotes, a comma, ";", "(" and ")" become Literal, so
  // they neither split arguments nor count as parentheses.
  auto literal = [&](std::string_view chars) {
    for (const char c : chars) units.push_back({c, UnitKind::Literal});
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // A backslash before a quote gives an EscapedQuote. Before ")", ",", a double quote or a
    // backslash, it gives that character as Literal. Before either typographic opening quote,
    // compared as three bytes, it keeps those bytes. "\32" gives a blank and "\59" a ";", and any
    // other backslash stays Plain. For example, "a\,b" is one argument, "a,b".
    if (c == '\\') {
      const std::string_view rest = std::string_view(s).substr(i + 1);
      if (rest.substr(0, 1) == "'") {
        units.push_back({'\'', UnitKind::EscapedQuote});
        i += 1;
      } else if (!rest.empty() && (rest[0] == ')' || rest[0] == ',' || rest[0] == '"' || rest[0] == '\\')) {
        literal(rest.substr(0, 1));
        i += 1;
      } else if (rest.substr(0, 3) == "\u201C" || rest.substr(0, 3) == "\u2018") {
        literal(rest.substr(0, 3));
        i += 3;
      } else if (rest.substr(0, 2) == "32") {
        literal(" ");
        i += 2;
      } else if (rest.substr(0, 2) == "59") {
        literal(";");
        i += 2;
      } else {
        units.push_back({c, UnitKind::Plain});
      }
    } else if (c == '\'') {
      inQuotes = !inQuotes;
      units.push_back({c, UnitKind::Quote});
    } else if (inQuotes && (c == ',' || c == ';' || c == '(' || c == ')')) {
      units.push_back({c, UnitKind::Literal});
    } else if (c == ',') {
      units.push_back({c, UnitKind::Separator});
    } else {
      units.push_back({c, UnitKind::Plain});
    }
  }
  return units;
}

// Strips from both ends of [from, to) the units that Strippable accepts.
template <typename Pred>
void stripEnds(const std::vector<Unit>& units, size_t& from, size_t& to, Pred strippable) {
  while (from < to && strippable(units[from])) ++from;
  while (to > from && strippable(units[to - 1])) --to;
}

// Only Plain units are stripped by the first four passes, so escaped or quoted characters at the
// ends survive. For example, " 'a b' );" loses the blanks, ";", ")", the blank again and then the
// quotes, giving "a b".
std::string finishArgument(const std::vector<Unit>& units, size_t from, size_t to) {
  stripEnds(units, from, to, [](const Unit& u) { return u.kind == UnitKind::Plain && isBlank(u.c); });
  stripEnds(units, from, to, [](const Unit& u) { return u.kind == UnitKind::Plain && u.c == ';'; });
  stripEnds(units, from, to, [](const Unit& u) { return u.kind == UnitKind::Plain && u.c == ')'; });
  // "b )" loses its blank too, so that "=" written "= )" still reads "=".
  stripEnds(units, from, to, [](const Unit& u) { return u.kind == UnitKind::Plain && isBlank(u.c); });
  stripEnds(units, from, to,
            [](const Unit& u) { return u.kind == UnitKind::Quote || u.kind == UnitKind::EscapedQuote; });
  std::string argument;
  argument.reserve(to - from);
  for (size_t i = from; i < to; ++i) argument.push_back(units[i].c);
  return argument;
}

}  // namespace

MacroArgs ReadAttributes(const std::string& ArgText) {
  const std::vector<Unit> units = tokenise(ArgText);
  MacroArgs args;
  size_t start = 0;
  // Slots are filled in order. The last slot takes the text up to the next separator, and anything
  // after it is ignored. Slots past the last argument keep what MacroArgs gives them. An empty
  // text still fills the first slot with an empty argument.
  for (size_t k = 0; k < args.size() && start <= units.size(); ++k) {
    size_t end = start;
    while (end < units.size() && units[end].kind != UnitKind::Separator) ++end;
    args[k] = finishArgument(units, start, end);
    if (end >= units.size()) break;
    start = end + 1;
  }
  return args;
}

std::string ArgumentTextProblem(const std::string& ArgText) {
  const std::vector<Unit> units = tokenise(ArgText);
  int quotes = 0, depth = 0;
  // Escaped quotes and quoted or escaped parentheses are not counted. For example, "x, (y))" gives
  // +1, -1, -1, which is -1.
  for (const Unit& u : units) {
    if (u.kind == UnitKind::Quote) ++quotes;
    if (u.kind == UnitKind::Plain && u.c == '(') ++depth;
    if (u.kind == UnitKind::Plain && u.c == ')') --depth;
  }
  if (quotes % 2 != 0) return "unbalanced single quotes";
  // The statement's own ")" closes the "(" before the argument text.
  if (depth != -1) return "unbalanced parentheses";
  return {};
}

// The name keeps any blanks before "(". The argument text keeps the statement's closing ")" and
// ";", which finishArgument strips later.
void SplitStatement(const std::string& Statement, std::string& Name, std::string& ArgText) {
  const size_t open = Statement.find('(');
  if (open == std::string::npos) {
    Name = Statement;
    ArgText.clear();
    return;
  }
  Name = Statement.substr(0, open);
  ArgText = Statement.substr(open + 1);
}

}  // namespace gs
