// Annotation commands of an editor window, as a user waits for them.
//
// annot_bench create FILE ROUNDS: "Create annotations" (into the list) over
// the document, against the page round trip of the same rewrite (the whole
// text fetched, the created text written back); ROUNDS of each in turn.
// annot_bench rule FILE ROUNDS: a rule line applied to the document (F5 in
// the rules pane), against parsing the whole text and serialising it.
// annot_bench caret FILE ROUNDS: a click on a token line and a key-up there
// as the user waits for them, then what follows once the caret rests (the
// annotation shown, the query mirror, the token display).
// Each prints "<median s> <fastest> <slowest>" for ours, then the same for
// the reference (create, rule) or for what the caret's rest brings (caret). Opening the document is not timed.
// Exits 1 when the document did not open or a command did not do its work.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_window.h"
#include "lz_start.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "unitmain.h"
#include "unitquery.h"
#include "lz_globals.h"

namespace {

double seconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

std::string spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  char line[96];
  snprintf(line, sizeof line, "%.4f %.4f %.4f", values[(values.size() - 1) / 2], values.front(), values.back());
  return line;
}

int create(TfrEditor* editor, int rounds) {
  const std::string original = editor->GetFullText(false);
  editor->rbToLB->setChecked(true);
  std::vector<double> ours, refs;
  QElapsedTimer timer;
  for (int i = 0; i < rounds; ++i) {
    timer.start();
    editor->CreateAnnotations();
    ours.push_back(seconds(timer));
    const std::string created = editor->GetFullText(false);
    if (created == original || editor->lbAnnotations->count() == 0) return 1;
    editor->SetFullText(original, std::string(), false);
    timer.start();
    const std::string fetched = editor->GetFullText(false);
    editor->SetFullText(created, std::string(), false);
    refs.push_back(seconds(timer));
    if (fetched.size() != original.size()) return 1;
    editor->SetFullText(original, std::string(), false);
  }
  printf("%s %s\n", spread(ours).c_str(), spread(refs).c_str());
  return 0;
}

int rule(TfrEditor* editor, int rounds) {
  const std::string original = editor->GetFullText(false, true);
  // Every blank between words: a rule that matches often.
  const std::string line = "\\b\xCB\x83x_B";
  std::vector<double> ours, refs;
  QElapsedTimer timer;
  for (int i = 0; i < rounds; ++i) {
    timer.start();
    editor->ApplyRule2WS(line);
    ours.push_back(seconds(timer));
    if (editor->GetFullText(false, true).find("ana=\"x_B\"") == std::string::npos) return 1;
    editor->SetFullText(original, std::string(), false);
    timer.start();
    const std::string text = editor->GetFullText(false, true);
    const gs::XmlDocument doc = X_CreateDoc_TX(text);
    const std::string xml = doc.xml();
    refs.push_back(seconds(timer));
    if (xml.empty()) return 1;
  }
  printf("%s %s\n", spread(ours).c_str(), spread(refs).c_str());
  return 0;
}

int caret(TfrEditor* editor, int rounds) {
  TSynEdit* page = editor->GetEditor(0);
  int line = -1;
  for (int i = page->Lines().Count() / 2; i < page->Lines().Count(); ++i)
    if (page->Lines()[i].find("ana=\"") != std::string::npos) {
      line = i + 1;
      break;
    }
  if (line < 0) return 1;
  std::vector<double> ours, rested;
  QElapsedTimer timer;
  for (int i = 0; i < rounds; ++i) {
    page->SetCaretXY(1, i % 2 ? line : line + 2);
    timer.start();
    editor->smEditor001Click(page);
    uint16_t key = 40;  // Down
    editor->smEditor001KeyUp(page, key, {});
    ours.push_back(seconds(timer));
    // What the caret's rest brings: the annotation with the query mirror
    // and the token display.
    timer.start();
    editor->CheckForAnnotationLink(page, true);
    editor->DisplayTokensInBrowser(page);
    rested.push_back(seconds(timer));
  }
  if (editor->lbAnnotations->currentRow() < 0) return 1;
  printf("%s %s\n", spread(ours).c_str(), spread(rested).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  if (argc != 4 || (strcmp(argv[1], "create") != 0 && strcmp(argv[1], "rule") != 0 && strcmp(argv[1], "caret") != 0)) {
    fprintf(stderr, "usage: annot_bench create|rule|caret FILE ROUNDS\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  QTemporaryDir folder;
  gs::bench::StartControlWindow(folder);
  // The token display's stylesheet, as the program folder holds it.
  QDir().mkpath(folder.path() + "/xsl");
  QFile::copy(QCoreApplication::applicationDirPath() + "/xsl/display_s_w_trans_v001.xsl",
              folder.path() + "/xsl/display_s_w_trans_v001.xsl");
  Form1->edAnnotXPath->setText("//tei:standOff/tei:fs");
  Form1->edAnnotDisplayXPath->setText(".//tei:string");
  Form1->smFeatureStructureTempl->SetText(
      "<fs xml:id=\"{id}\">\r\n   <f name=\"trans\">\r\n      <string>{trans}</string>\r\n   </f>\r\n</fs>");
  Form1->cbAnnotationEditor->setChecked(true);
  frQuery1 = new TfrQuery1();
  TfrEditor* editor = gs::bench::OpenInEditor(folder, argv[2]);
  if (!editor || editor->AllLinesNumber() == 0) return 1;
  // A tokenised name: "Create annotations" has nothing to say about it.
  editor->edXMLFN->setText(folder.path() + "/doc_tok.xml");
  editor->cbDisplayTokensVertically->setChecked(true);
  QCoreApplication::processEvents();
  const int rounds = atoi(argv[3]);
  int result = 1;
  if (strcmp(argv[1], "create") == 0) result = create(editor, rounds);
  if (strcmp(argv[1], "rule") == 0) result = rule(editor, rounds);
  if (strcmp(argv[1], "caret") == 0) result = caret(editor, rounds);
  editor->SetChangedStatus(false);
  delete frQuery1;
  frQuery1 = nullptr;
  delete Form1;
  return result;
}
