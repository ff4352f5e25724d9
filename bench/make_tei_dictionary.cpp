// make_tei_dictionary MEGABYTES FILE: writes an indented TEI P5 dictionary
// of at least MEGABYTES (10^6 bytes) with entries shaped like FreeDict's
// (lemma, pronunciation, part of speech, senses with translations and
// examples), words made of Latin, German, Cyrillic and Greek syllables. The
// same size always gives the same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kSyllables[] = {"ka",  "lo",  "mi",  "ne",  "tru", "sch\xC3\xB6", "b\xC3\xA4r", "stra\xC3\x9F",
                                  "\xC3\xA9t", "\xD0\xB4\xD0\xBE", "\xD0\xBC\xD0\xB8\xD1\x80", "\xCE\xBB\xCF\x8C",
                                  "\xCE\xB3\xCE\xBF\xCF\x82", "ven", "dar", "qui"};
const char* const kPos[] = {"n", "v", "adj", "adv", "prep"};

class Random {
 public:
  uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  uint32_t below(uint32_t n) { return next() % n; }

 private:
  uint64_t state_ = 42;
};

std::string Word(Random& r) {
  std::string w;
  const uint32_t n = 1 + r.below(3);
  for (uint32_t i = 0; i < n; ++i) w += kSyllables[r.below(sizeof kSyllables / sizeof *kSyllables)];
  return w;
}

std::string Phrase(Random& r, uint32_t words) {
  std::string p = Word(r);
  for (uint32_t i = 1; i < words; ++i) p += " " + Word(r);
  return p;
}

std::string Entry(Random& r, uint64_t n) {
  std::string e;
  e += "      <entry xml:id=\"e" + std::to_string(n) + "\">\n";
  e += "        <form type=\"lemma\">\n          <orth>" + Word(r) + "</orth>\n";
  e += "          <pron>/" + Word(r) + "/</pron>\n        </form>\n";
  e += "        <gramGrp>\n          <pos>" + std::string(kPos[r.below(5)]) + "</pos>\n        </gramGrp>\n";
  const uint32_t senses = 1 + r.below(3);
  for (uint32_t s = 1; s <= senses; ++s) {
    e += "        <sense n=\"" + std::to_string(s) + "\">\n";
    e += "          <cit type=\"trans\" xml:lang=\"de\">\n            <quote>" + Phrase(r, 1 + r.below(2)) +
         "</quote>\n          </cit>\n";
    if (r.below(2) == 0)
      e += "          <cit type=\"example\">\n            <quote>" + Phrase(r, 3 + r.below(6)) +
           " &amp; more</quote>\n          </cit>\n";
    e += "        </sense>\n";
  }
  e += "      </entry>\n";
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: make_tei_dictionary MEGABYTES FILE\n");
    return 2;
  }
  const uint64_t target = static_cast<uint64_t>(atof(argv[1]) * 1e6);
  FILE* f = fopen(argv[2], "wb");
  if (f == nullptr) return 1;
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
      "  <teiHeader>\n    <fileDesc>\n      <titleStmt>\n        <title>Synthetic dictionary</title>\n"
      "      </titleStmt>\n      <publicationStmt>\n        <p>Generated for benchmarks</p>\n"
      "      </publicationStmt>\n      <sourceDesc>\n        <p>make_tei_dictionary</p>\n"
      "      </sourceDesc>\n    </fileDesc>\n  </teiHeader>\n  <text>\n    <body>\n";
  const std::string tail = "    </body>\n  </text>\n</TEI>\n";
  uint64_t written = fwrite(head.data(), 1, head.size(), f);
  Random r;
  for (uint64_t n = 1; written + tail.size() < target; ++n) {
    const std::string e = Entry(r, n);
    written += fwrite(e.data(), 1, e.size(), f);
  }
  fwrite(tail.data(), 1, tail.size(), f);
  return fclose(f) == 0 ? 0 : 1;
}
