// Right-to-left words in a pane: they take their own width in the line, so
// the markup after them is drawn after them, and the pane's font (with the
// fallback Qt gives it) has a glyph for every letter.
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <Qsci/qscilexer.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "lz_synedit.h"

namespace {

struct Sample {
  const char* script;
  const char* word;
};

// Sorani's own letters (U+0695, U+06C6, U+06CE, U+06D5) and Hebrew are
// missing from the pane's monospaced font (DejaVu Sans Mono); Qt's font
// fallback draws them from another font (DejaVu Sans on Debian).
const Sample kSamples[] = {
    {"Arabic", "كتاب"},
    {"Persian", "فارسی"},
    {"Sorani", "ڕۆژنامەی"},
    {"Hebrew", "עברית"},
};

long xOf(TSynEdit& pane, long bytePos) {
  return pane.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, bytePos);
}

// A pane shown at a size where the whole test line is visible, coloured as XML.
struct XmlPane {
  TSynEdit pane;
  explicit XmlPane(const std::string& line) {
    pane.SetHighlighter(TSynHighlighter::Xml);
    pane.resize(700, 120);
    pane.show();
    pane.SetText(line);
    pane.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
  }
};

}  // namespace

// The markup after the word starts where the word ends (the word's own
// advance further on), and every character boundary of the line lies right
// of the one before it. The last case holds the word amid Latin text of
// the same style.
TEST(SynEditRightToLeft, TextAfterTheWordStartsAfterIt) {
  struct Case {
    std::string script, before, word, after;
  };
  std::vector<Case> cases;
  for (const Sample& s : kSamples) cases.push_back({s.script, "<orth>", s.word, "</orth>"});
  cases.push_back({"Arabic amid Latin", "<def>see ", "كتاب", " here</def>"});

  for (const Case& c : cases) {
    XmlPane view(c.before + c.word + c.after);
    TSynEdit& pane = view.pane;
    const long wordAt = static_cast<long>(c.before.size());
    const long afterAt = wordAt + static_cast<long>(c.word.size());
    const long wordX = xOf(pane, wordAt);
    const long afterX = xOf(pane, afterAt);
    const double advance = QFontMetricsF(pane.lexer()->font(0)).horizontalAdvance(QString::fromStdString(c.word));
    EXPECT_GT(afterX, wordX) << c.script << ": the text after the word is drawn over it";
    EXPECT_NEAR(afterX - wordX, advance, 2.0) << c.script;

    const long lineEnd = pane.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0UL);
    long previousX = xOf(pane, 0);
    for (long pos = 0; pos < lineEnd;) {
      pos = pane.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
      const long x = xOf(pane, pos);
      EXPECT_GT(x, previousX) << c.script << ": byte " << pos;
      previousX = x;
    }
  }
}

// No letter of any sample falls back to a missing-glyph box.
TEST(SynEditRightToLeft, PaneFontDrawsEveryLetter) {
  XmlPane view("<orth/>");
  const QFont font = view.pane.lexer()->font(0);
  for (const Sample& s : kSamples) {
    QTextLayout layout(QString::fromUtf8(s.word), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      EXPECT_TRUE(run.rawFont().isValid()) << s.script;
      for (const quint32 glyph : run.glyphIndexes()) {
        EXPECT_NE(glyph, 0u) << s.script << " in " << run.rawFont().familyName().toStdString();
        ++glyphs;
      }
    }
    EXPECT_GT(glyphs, 0) << s.script;
  }
}

// Latin text in the pane's fixed-pitch font (accents, IPA, ligature
// letters, and a sign the font may lack) is measured by adding up the
// characters' advances: every character boundary lies where Qt's own
// layout of the styled run puts it, so the caret stands where the text
// is drawn.
TEST(SynEditLatinMeasure, BoundariesLieWhereTheLayoutPutsThem) {
  const QString text = QString::fromUtf8("<orth>əbaut</orth> café ĳs ŋ ʃ ɑː ˈa Œuvre ǅ ɐ ~ |");
  XmlPane view(text.toStdString());
  TSynEdit& pane = view.pane;
  const QFont font = pane.lexer()->font(0);
  ASSERT_TRUE(QFontInfo(font).fixedPitch()) << font.family().toStdString();
  // The run from the space after the end tag to the line's end has one
  // style; positions are measured from its start.
  const int runStart = text.indexOf(' ');
  const QString run = text.mid(runStart);
  QTextLayout layout(run, font, pane.viewport());
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  const long runAt = static_cast<long>(text.left(runStart).toUtf8().size());
  const long runX = xOf(pane, runAt);
  for (int i = 1; i <= run.size(); ++i) {
    const long pos = runAt + static_cast<long>(run.left(i).toUtf8().size());
    EXPECT_NEAR(xOf(pane, pos) - runX, line.cursorToX(i), 1.0) << "after " << run.left(i).toStdString();
  }
}
