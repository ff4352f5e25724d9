// Feeds arbitrary text to the character-reference decoder CR2WS and to the
// repeated replacement RXYS, and checks what must hold: decoded UTF-8 stays
// UTF-8, and RXYS either leaves no occurrence of what it replaces or says
// why it could not.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "lz_strings.h"
#include "lz_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const bool matchCase = in.Byte() % 2 == 0;
  const std::string x = in.Piece();
  const std::string y = in.Piece();
  const std::string s = in.Rest();

  const std::string decoded = CR2WS(s, nullptr);
  if (fuzz::IsUtf8(s)) fuzz::Check(fuzz::IsUtf8(decoded));
  (void)StripToDigits(s);
  (void)StripToDigits_(s);

  int count = 0;
  try {
    const std::string replaced = RXYS(x, y, s, count, matchCase);
    if (!x.empty() && matchCase && y.find(x) == std::string::npos) fuzz::Check(replaced.find(x) == std::string::npos);
    if (x.empty()) fuzz::Check(replaced == s);
  } catch (const gs::Error&) {
    // A replacement that keeps making X is refused.
  }
  return 0;
}
