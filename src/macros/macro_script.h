// The macro language's text rules: cutting a script into statements and
// splitting a statement's argument text into its seven arguments. Free of
// windows and of run state.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace gs {

// One statement of a script, trimmed, with where it stands in the script
// text: the 0-based line where it begins and its byte range (from its first
// character to just after its last).
struct MacroStatement {
  std::string text;
  int line = 0;
  size_t begin = 0;
  size_t end = 0;
};

// True when the script carries the wrapper "<macros>" of a macro file that
// is an XML document.
bool IsWrappedScript(const std::string& Script);

// The statements of a script in order. Line breaks carry no meaning (every
// CR and LF is removed first); a statement ends with ";", an XML comment
// after "-->". The wrapper tags "<macros>" and "</macros>" are removed, and
// when Wrapped (the script is, or is part of, an XML document) the five
// predefined XML entities are decoded before cutting, so that "&lt;" cuts
// nothing, and a leading XML declaration is dropped. Pieces that are blank
// or begin with "/" or "<!" (comments) are left out.
std::vector<MacroStatement> SplitScript(const std::string& Script, bool Wrapped);
std::vector<MacroStatement> SplitScript(const std::string& Script);

// The five predefined XML entities decoded in one pass.
std::string DecodePredefinedEntities(const std::string& Text);

// The seven arguments of an argument text (what follows the "(" of a
// statement). Arguments are separated by ","; text after a seventh "," is
// dropped; missing arguments are empty. Each argument is trimmed, then
// loses every ";" and then every ")" from both ends, then every single
// quote from both ends. Inside single quotes "," ";" "(" and ")" are
// ordinary characters. Escapes, read from left to right: \' a single quote
// (stripped like a quote at an end, but never opening or closing quotes),
// \) \, \" \“ \‘ \\ the character itself, \32 a blank, \59 a semicolon;
// characters made by escapes or standing inside quotes are never stripped.
// A backslash before anything else stays as it is.
using MacroArgs = std::array<std::string, 7>;
MacroArgs ReadAttributes(const std::string& ArgText);

// What is wrong with an argument text that still ends with the statement's
// ")": "unbalanced single quotes", "unbalanced parentheses", or empty.
std::string ArgumentTextProblem(const std::string& ArgText);

// The name of a trimmed statement (the text before its first "(", as
// written; the whole statement without one) and its argument text
// (everything after that "(", so still ending in ")" and ";").
void SplitStatement(const std::string& Statement, std::string& Name, std::string& ArgText);

}  // namespace gs
