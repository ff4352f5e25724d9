// make_tei_corpus TOKENS FILE [--tokenised] [--standoff] [--phrases N] [--persian] [--data DIR]
//
// Writes a TEI text of TOKENS word and punctuation tokens made of the quote
// texts of the dictionaries in DIR (default: $GS_SHARED_DATA/tei, else
// /work/shared/data/tei), one sentence (s) per quote, ten sentences a
// paragraph. Plain by default; --tokenised puts every token on a line of
// its own as the program's tokeniser writes them (w, pc and seg, with
// xml:id filled in); --standoff (with --tokenised) links every word to a
// feature structure of its text (ana="#anid_N") and adds the standOff
// block after the text; --phrases N (with --tokenised) adds N feature
// structures to that block whose texts are runs of two or three words that
// follow each other in the sentences (the phrases a phrase annotation
// finds). --persian writes the words in Persian script
// (from a reading of the Latin words as a Persian transliteration), some of
// them with a suffix joined by a zero-width non-joiner (U+200C). The same
// arguments always give the same file.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "lz_ling_tokenise.h"
#include "lz_ling_translit.h"
#include "lz_strings.h"
#include "lz_xmltext.h"

namespace {

const char* const kPunctuations = "\u00AB\u00BB ,.;!?:\"\\\u00B4`";
const std::string kTei = "http://www.tei-c.org/ns/1.0";

// The quote texts without inner markup, in file order.
std::vector<std::string> readQuotes(const QString& folder) {
  std::vector<std::string> quotes;
  const QRegularExpression quote("<quote>([^<]{3,200})</quote>");
  for (const QString& name : QDir(folder).entryList({"*.tei"}, QDir::Files, QDir::Name)) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = quote.globalMatch(text); it.hasNext();) quotes.push_back(it.next().captured(1).trimmed().toStdString());
  }
  return quotes;
}

// The quote read as a Persian transliteration: its lower-case ASCII words
// in Persian letters; every fifth word gets the plural suffix joined by a
// zero-width non-joiner.
std::string persianQuote(const std::string& latin, unsigned& counter) {
  std::string out;
  for (const QString& word : QString::fromStdString(latin).toLower().split(QRegularExpression("[^a-z]+"), Qt::SkipEmptyParts)) {
    std::string persian = Pers_Translit_2_Pers(word);
    if (persian.empty() || persian.find('#') != std::string::npos) continue;
    if (++counter % 5 == 0) persian += "\u200C\u0647\u0627";
    if (!out.empty()) out += ' ';
    out += persian;
  }
  return out.empty() ? out : out + " .";
}

int countTokens(const std::string& lines) {
  int n = 0;
  for (size_t at = lines.find("<w "); at != std::string::npos; at = lines.find("<w ", at + 1)) ++n;
  for (size_t at = lines.find("<pc "); at != std::string::npos; at = lines.find("<pc ", at + 1)) ++n;
  return n;
}

// Runs of two and three words joined by single blanks in the token lines
// of a sentence, added to Phrases (in order, each once) until it holds
// Wanted of them.
void collectPhrases(const std::string& Tokens, size_t Wanted, std::vector<std::string>& Phrases,
                    std::map<std::string, int>& Known) {
  std::vector<std::string> texts;
  for (const QString& line : QString::fromStdString(Tokens).split("\r\n")) texts.push_back(DelAllTags(line.toStdString()));
  const auto word = [&](size_t k) { return k < texts.size() && !texts[k].empty() && texts[k] != " "; };
  const auto blank = [&](size_t k) { return k < texts.size() && texts[k] == " "; };
  for (size_t k = 0; k + 2 < texts.size() && Phrases.size() < Wanted; k += 2) {
    if (!word(k) || !blank(k + 1) || !word(k + 2)) continue;
    std::string phrase = texts[k] + " " + texts[k + 2];
    // Every other run is three words long where the sentence allows it.
    if (Phrases.size() % 2 == 1 && blank(k + 3) && word(k + 4)) phrase += " " + texts[k + 4];
    if (Known.try_emplace(phrase, 0).second) Phrases.push_back(phrase);
  }
}

struct Counters {
  long w = 0, pc = 0, seg = 0;
};

// Token lines with their identifiers; words linked to their structures.
std::string numbered(const std::string& tokens, Counters& c, bool link, std::map<std::string, int>& structures,
                     std::vector<std::string>& texts) {
  std::string out;
  for (const QString& qline : QString::fromStdString(tokens).split("\r\n")) {
    std::string line = qline.toStdString();
    if (line.find("{wid}") != std::string::npos) {
      std::string id = "w" + std::to_string(++c.w);
      if (link) {
        const std::string text = DelAllTags(line);
        auto [it, added] = structures.try_emplace(text, static_cast<int>(structures.size()) + 1);
        if (added) texts.push_back(text);
        id = id + "\" ana=\"#anid_" + std::to_string(it->second);
      }
      line = R_("{wid}", id, line);
    }
    if (line.find("{pcid}") != std::string::npos) line = R_("{pcid}", "pc" + std::to_string(++c.pc), line);
    if (line.find("{segid}") != std::string::npos) line = R_("{segid}", "seg" + std::to_string(++c.seg), line);
    out += "          " + line + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: make_tei_corpus TOKENS FILE [--tokenised] [--standoff] [--persian] [--data DIR]\n");
    return 2;
  }
  const long target = atol(argv[1]);
  const std::string path = argv[2];
  bool tokenised = false, standoff = false, persian = false;
  size_t phraseCount = 0;
  const char* shared = getenv("GS_SHARED_DATA");
  QString data = shared ? QString(shared) + "/tei" : QString("/work/shared/data/tei");
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--tokenised") tokenised = true;
    else if (a == "--standoff") standoff = tokenised = true;
    else if (a == "--phrases" && i + 1 < argc) {
      phraseCount = static_cast<size_t>(atol(argv[++i]));
      tokenised = true;
    } else if (a == "--persian") persian = true;
    else if (a == "--data" && i + 1 < argc) data = argv[++i];
  }
  const std::vector<std::string> quotes = readQuotes(data);
  if (quotes.empty()) {
    fprintf(stderr, "make_tei_corpus: no quote texts in %s\n", data.toStdString().c_str());
    return 1;
  }

  std::string body;
  long tokens = 0;
  size_t q = 0;
  unsigned persianWords = 0;
  int sentence = 0;
  Counters counters;
  std::map<std::string, int> structures;
  std::vector<std::string> texts;
  std::vector<std::string> phrases;
  std::map<std::string, int> knownPhrases;
  body += "      <p>\n";
  while (tokens < target) {
    std::string s = quotes[q++ % quotes.size()];
    if (persian) s = persianQuote(s, persianWords);
    if (s.empty()) continue;
    const std::string lines = TokenizeTeiString(s, "w", "seg", "pc", kPunctuations, false);
    tokens += countTokens(lines);
    if (phrases.size() < phraseCount) collectPhrases(lines, phraseCount, phrases, knownPhrases);
    if (sentence > 0 && sentence % 10 == 0) body += "      </p>\n      <p>\n";
    ++sentence;
    if (tokenised)
      body += "        <s>\n" + numbered(lines, counters, standoff, structures, texts) + "        </s>\n";
    else
      body += "        <s>" + s + "</s>\n";
  }
  body += "      </p>\n";

  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"" + kTei + "\">\n";
  doc += "  <teiHeader>\n    <fileDesc>\n      <titleStmt>\n        <title>Generated corpus of " + std::to_string(tokens) +
         " tokens</title>\n      </titleStmt>\n      <publicationStmt>\n        <p>generated</p>\n"
         "      </publicationStmt>\n      <sourceDesc>\n        <p>quote texts of TEI dictionaries</p>\n"
         "      </sourceDesc>\n    </fileDesc>\n  </teiHeader>\n";
  doc += "  <text>\n    <body>\n    <div>\n" + body + "    </div>\n    </body>\n  </text>\n";
  if (standoff || !phrases.empty()) {
    doc += "<standOff>\n";
    for (size_t i = 0; i < phrases.size(); ++i)
      doc += "<fs xml:id=\"phrase_" + std::to_string(i + 1) + "\">\n   <f name=\"trans\">\n      <string>" + phrases[i] +
             "</string>\n   </f>\n</fs>\n";
    for (size_t i = 0; i < texts.size(); ++i)
      doc += "<fs xml:id=\"anid_" + std::to_string(i + 1) + "\">\n   <f name=\"trans\">\n      <string>" + texts[i] +
             "</string>\n   </f>\n   <f name=\"pos\">\n      <string>" + (i % 3 == 0 ? "N" : i % 3 == 1 ? "V" : "ADJ") +
             "</string>\n   </f>\n</fs>\n";
    doc += "</standOff>\n";
  }
  doc += "</TEI>\n";

  FILE* out = fopen(path.c_str(), "wb");
  if (!out || fwrite(doc.data(), 1, doc.size(), out) != doc.size() || fclose(out) != 0) {
    fprintf(stderr, "make_tei_corpus: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
