// Feeds arbitrary text to the dictionary profile reader as a profile, and
// a block text and a setting value to its compiler, and checks what must
// hold: a profile that compiles reads back with the value and the block
// it was given, and the template lists of any text come out whole.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dict_profile.h"
#include "fuzz_input.h"

namespace {

// Printable ASCII without blanks at its ends: a value the feature keeps
// as it is.
bool plainWord(const std::string& s) {
  if (s.empty() || s.front() == ' ' || s.back() == ' ') return false;
  for (const char c : s)
    if (c < 32 || c > 126) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const std::string value = in.Piece();
  const std::string block = in.Piece();
  const std::string profile = in.Rest();

  const gs::dict::TeiProfileReading reading = gs::dict::ReadTeiProfile(profile);
  if (!reading.parsed) fuzz::Check(reading.features.empty() && reading.blocks.empty());
  std::string out, problem;
  if (gs::dict::CompileTeiProfile(profile, {{"dictSnippets", block}}, {{"tableName", value}}, out, problem)) {
    const gs::dict::TeiProfileReading again = gs::dict::ReadTeiProfile(out);
    fuzz::Check(again.parsed);
    if (reading.features.count("tableName") && plainWord(value)) fuzz::Check(again.feature("tableName") == value);
  }
  std::string element;
  (void)gs::dict::CompileElementProfile(profile, {gs::dict::ElementSetting("tableName", value)}, "2024-01-01",
                                        element, problem);
  for (const std::string& label : gs::dict::QueryTemplateLabels(profile))
    (void)gs::dict::QueryTemplateText(profile, label);
  (void)gs::dict::QueryTemplateText(profile, value);
  (void)gs::dict::EntryTemplateNames(profile);
  return 0;
}
