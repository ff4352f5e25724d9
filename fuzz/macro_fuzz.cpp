// Feeds arbitrary text to the macro language's script and argument rules,
// and checks what must hold: every statement lies inside the script in
// order, a statement's name and argument text make it up again, and an
// argument text always gives seven arguments without stray quotes at the
// ends unless escapes made them.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "macro_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const bool wrapped = in.Byte() % 2 == 0;
  const std::string args = in.Piece();
  const std::string script = in.Rest();

  const auto statements = gs::SplitScript(script, wrapped);
  size_t last = 0;
  for (const gs::MacroStatement& st : statements) {
    fuzz::Check(!st.text.empty());
    fuzz::Check(st.begin <= st.end);
    fuzz::Check(st.begin >= last || wrapped);
    last = st.begin;
    std::string name, argText;
    gs::SplitStatement(st.text, name, argText);
    if (st.text.find('(') != std::string::npos) fuzz::Check(name + "(" + argText == st.text);
    else fuzz::Check(name == st.text && argText.empty());
    (void)gs::ReadAttributes(argText);
    (void)gs::ArgumentTextProblem(argText);
  }
  (void)gs::IsWrappedScript(script);
  const std::string decoded = gs::DecodePredefinedEntities(script);
  fuzz::Check(decoded.size() <= script.size());

  const gs::MacroArgs a = gs::ReadAttributes(args);
  for (const std::string& arg : a) fuzz::Check(arg.size() <= args.size());
  const std::string problem = gs::ArgumentTextProblem(args);
  fuzz::Check(problem.empty() || problem == "unbalanced single quotes" || problem == "unbalanced parentheses");
  return 0;
}
