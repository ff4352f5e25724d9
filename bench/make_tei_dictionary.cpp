// make_tei_dictionary MEGABYTES FILE: writes an indented TEI P5 dictionary
// of at least MEGABYTES (10^6 bytes) with entries shaped like FreeDict's
// (lemma, pronunciation, part of speech, senses with translations and
// examples), words made of Latin, German, Cyrillic and Greek syllables. The
// entries stand in a division "entries"; each points to an example record
// of the division "examples" (one pointer in 997 names a missing one). The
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

// Deterministic generator with a fixed starting state, so the same size always gives the same
// file. Each call to next() advances the 64-bit state and returns its top 31 bits.
class Random {
 public:
  uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  // n must be nonzero; the result lies in 0..n-1.
  uint32_t below(uint32_t n) { return next() % n; }

 private:
  uint64_t state_ = 42;
};

// below(3) gives 0..2, so a word has one to three syllables.
std::string Word(Random& r) {
  std::string w;
  const uint32_t n = 1 + r.below(3);
  for (uint32_t i = 0; i < n; ++i) w += kSyllables[r.below(sizeof kSyllables / sizeof *kSyllables)];
  return w;
}

// The first word is always written, so a count of 0 still gives one word.
std::string Phrase(Random& r, uint32_t words) {
  std::string p = Word(r);
  for (uint32_t i = 1; i < words; ++i) p += " " + Word(r);
  return p;
}

// The random calls follow a fixed order (lemma, pronunciation, part of speech, senses), so adding
// or moving one changes every later entry of the file.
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
  // Entries whose number is a multiple of 997 point to "missing_n", which is never written. Every
  // other entry n points to x(n/2+1); for example, entries 4 and 5 both point to x3.
  const std::string target = n % 997 == 0 ? "missing_" + std::to_string(n) : "x" + std::to_string(n / 2 + 1);
  e += "        <ref type=\"example\" target=\"#" + target + "\"/>\n";
  e += "      </entry>\n";
  return e;
}

std::string ExampleRecord(Random& r, uint64_t n) {
  return "      <cit type=\"example\" xml:id=\"x" + std::to_string(n) + "\">\n        <quote>" + Phrase(r, 4 + r.below(5)) +
         "</quote>\n        <cit type=\"trans\">\n          <quote>" + Phrase(r, 4 + r.below(5)) +
         "</quote>\n        </cit>\n      </cit>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: make_tei_dictionary MEGABYTES FILE\n");
    return 2;
  }
  // The size is in bytes: 2.5 gives 2,500,000.
  const uint64_t target = static_cast<uint64_t>(atof(argv[1]) * 1e6);
  FILE* f = fopen(argv[2], "wb");
  if (f == nullptr) return 1;
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
      "  <teiHeader xml:id=\"hd\">\n    <fileDesc>\n      <titleStmt>\n        <title>Synthetic dictionary</title>\n"
      "      </titleStmt>\n      <publicationStmt>\n        <p>Generated for benchmarks</p>\n"
      "      </publicationStmt>\n      <sourceDesc>\n        <p>make_tei_dictionary</p>\n"
      "      </sourceDesc>\n    </fileDesc>\n    <revisionDesc>\n      <change when=\"2021-01-01\">Generated</change>\n"
      "    </revisionDesc>\n  </teiHeader>\n  <text>\n    <body>\n";
  const std::string tail = "    </body>\n  </text>\n</TEI>\n";
  // written adds up what each fwrite reports, so the size checks follow the real output.
  uint64_t written = fwrite(head.data(), 1, head.size(), f);
  Random r;
  const std::string entries = "      <div type=\"entries\">\n", between = "      </div>\n      <div type=\"examples\">\n",
                    end = "      </div>\n";
  written += fwrite(entries.data(), 1, entries.size(), f);
  // About four fifths entries, the rest the examples they point to.
  uint64_t n = 0;
  // The test comes before each entry, so the last entry can go past four fifths of the target.
  while (written < target * 4 / 5) {
    const std::string e = Entry(r, ++n);
    written += fwrite(e.data(), 1, e.size(), f);
  }
  written += fwrite(between.data(), 1, between.size(), f);
  // Goes on while either condition holds. It stops only when records x1..x(n/2+1) exist, which
  // covers every pointer but the missing ones. It also waits until the file, closing lines
  // included, reaches the target.
  for (uint64_t x = 1; x <= n / 2 + 1 || written + end.size() + tail.size() < target; ++x) {
    const std::string e = ExampleRecord(r, x);
    written += fwrite(e.data(), 1, e.size(), f);
  }
  // The closing lines are not added to written; the check at 543 already counted them.
  fwrite(end.data(), 1, end.size(), f);
  fwrite(tail.data(), 1, tail.size(), f);
  return fclose(f) == 0 ? 0 : 1;
}
