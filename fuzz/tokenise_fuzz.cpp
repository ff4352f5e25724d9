// Feeds arbitrary text to the tokeniser and the sentence chunker, in plain
// and join mode, and checks what must hold: tokens of plain text, inside an
// element, are well-formed, and the routines that work on documents return
// well-formed text or nothing.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "lz_ling_tokenise.h"
#include "lz_sls.h"
#include "lz_xml.h"

namespace {

bool WellFormed(const std::string& text) { return gs::CheckWellFormedText(text).errorCode == 0; }

// Text that stands as element content on its own: UTF-8, no markup and no
// references, no control characters XML forbids.
bool IsPlainText(const std::string& s) {
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '<' || c == '&' || c == '>' || (u < 0x20 && c != '\t' && c != '\n' && c != '\r')) return false;
  }
  return fuzz::IsUtf8(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const std::string punctuations = in.Piece();
  const std::string separators = in.Piece();
  const std::string s = in.Rest();

  const std::string tokens = TokenizeTeiString(s, "w", "seg", "pc", punctuations, false);
  const std::string joined = TokenizeTeiString_Join(s, "w", "pc", punctuations, false);
  if (IsPlainText(s) && IsPlainText(punctuations)) {
    fuzz::Check(WellFormed("<s>" + tokens + "</s>"));
    fuzz::Check(WellFormed("<s>" + joined + "</s>"));
  }

  const std::string doc = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><p>" + s + "</p></TEI>";
  for (const bool join : {false, true}) {
    const std::string tokenised = TokeniseSentences(doc, "//tei:p", "w", "seg", "pc", punctuations, join, false, nullptr);
    fuzz::Check(tokenised.empty() || WellFormed(tokenised));
  }
  TStringList seps;
  seps.SetText(separators);
  std::string msg;
  const std::string chunked = ChunkSentences(doc, "//tei:p", "s", msg, &seps, nullptr);
  fuzz::Check(chunked.empty() || WellFormed(chunked));
  return 0;
}
