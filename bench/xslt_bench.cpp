// xslt_bench: one run of the XSLT, validation and tokenising routines for
// the benchmark suite.
//   xslt_bench transform XML XSL  the transformation's output to stdout
//   xslt_bench validate XML XSD   the first line of the validation result
//   xslt_bench tokenise WORDS     tokenises a generated TEI text of WORDS
//                                 words in sentences; prints the processor
//                                 seconds the tokenising took and the number
//                                 of words
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "lz_ling_tokenise.h"
#include "lz_start.h"
#include "lz_xml.h"
#include "lz_xslt.h"

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string text(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

// A TEI text of about `words` words: sentences of 5 to 20 words with a
// comma now and then, a hundred sentences a paragraph. Words are built
// from syllables by a fixed pseudo-random sequence, so every run is alike.
std::string GeneratedText(long words) {
  static const char* const syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "te", "vo", "bi", "da", "fu", "ge"};
  unsigned long seed = 12345;
  auto next = [&seed](unsigned long n) {
    seed = seed * 6364136223846793005UL + 1442695040888963407UL;
    return (seed >> 33) % n;
  };
  std::string text = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>\n<p>";
  long written = 0;
  int sentences = 0;
  while (written < words) {
    const long length = 5 + static_cast<long>(next(16));
    text += "<s>";
    for (long i = 0; i < length && written < words; ++i, ++written) {
      if (i > 0) text += next(8) == 0 ? ", " : " ";
      for (unsigned long k = 1 + next(3); k > 0; --k) text += syllables[next(12)];
    }
    text += ".</s>\n";
    if (++sentences % 100 == 0) text += "</p>\n<p>";
  }
  return text + "</p>\n</body></text></TEI>\n";
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "transform" && argc == 4) {
      const std::string out = X_Transform_Doc(argv[2], argv[3]);
      fwrite(out.data(), 1, out.size(), stdout);
      return 0;
    }
    if (mode == "validate" && argc == 4) {
      int32_t line = 0, pos = 0;
      const std::string result = X_ValidTei(ReadAll(argv[2]), X_CreateDoc_FN(argv[3]), line, pos);
      printf("%s\n", result.substr(0, result.find('\r')).c_str());
      return 0;
    }
    if (mode == "tokenise" && argc == 3) {
      const std::string text = GeneratedText(atol(argv[2]));
      // Processor time: on a busy machine it varies far less than wall time.
      const std::clock_t start = std::clock();
      const std::string result = TokeniseSentences(text, "//tei:s", "w", "seg", "pc", " ,.", false, false, nullptr);
      const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      long tokens = 0;
      for (size_t at = result.find("<w "); at != std::string::npos; at = result.find("<w ", at + 3)) ++tokens;
      printf("%.3f %ld\n", seconds, tokens);
      return 0;
    }
  } catch (const std::exception& e) {
    fprintf(stderr, "xslt_bench: %s\n", e.what());
    return 1;
  }
  fprintf(stderr, "usage: xslt_bench transform XML XSL | validate XML XSD | tokenise WORDS\n");
  return 2;
}
