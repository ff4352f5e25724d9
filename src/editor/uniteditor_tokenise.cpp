// Tokenising and chunking in the editor window: the selection of the active
// page (tokens, sentences, plain text again, paragraphs, sorted lines) and
// the whole document (chunk all, tokenise all, token identifiers). The
// markup itself comes from ling_markup.h and the tokeniser library; the
// window gathers its settings and writes the result back, one undo step.
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "control_hooks.h"
#include "ling_markup.h"
#include "lz_clipboard.h"
#include "lz_ling_tokenise.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "unitprot.h"

namespace {

// The parser's reason why Text is not well-formed, as the well-formedness
// check words it.
std::string parserReason(const std::string& Text) {
  const gs::XmlParseError error = gs::CheckWellFormedText(Text);
  return gs::TrimBlanks(error.reason) + " (line=" + std::to_string(error.line) + "  pos=" +
         std::to_string(error.linepos) + ")";
}

// What the elements are called in the closing status.
std::string elementsCalled(const std::string& name) {
  // Only "p" and "s" get their own word; any other name is called elements.
  if (name == "p") return "paragraphs";
  if (name == "s") return "sentences";
  return "elements";
}

// The closing status of a whole-document run: Done alone when every
// selected element was processed, else how many were and which were left
// as they were (the first few by their page line and reason; the log names
// them all).
std::string closingStatus(const std::string& Done, const WholeDocumentReport& Report,
                          const std::vector<std::pair<int, std::string>>& Left) {
  if (Left.empty()) return Done;
  constexpr size_t KNamed = 5;
  std::string status = Done + ": " + std::to_string(Report.selected - static_cast<int>(Left.size())) + " of " +
                       std::to_string(Report.selected) + " " + elementsCalled(Report.elementName) + "; " +
                       std::to_string(Left.size()) + " left as " + (Left.size() == 1 ? "it was: " : "they were: ");
  for (size_t i = 0; i < Left.size() && i < KNamed; ++i)
    status += (i > 0 ? ", line " : "line ") + std::to_string(Left[i].first) + " (" + Left[i].second + ")";
  // Past five, only the first five are named and the rest are pointed to the log.
  if (Left.size() > KNamed) status += ", ... (all of them in the log)";
  return status;
}

}  // namespace

namespace gs {

// Marks a whole-document run of the window: keys typed meanwhile start no
// command (the run lets the window repaint as it goes).
class WholeDocumentRun {
 public:
  // Saves the flag's value and sets it; the destructor restores the saved value, so a nested run
  // leaves an outer run's true in place and early returns still reset it.
  explicit WholeDocumentRun(bool& Running) : running_(Running), was_(Running) { running_ = true; }
  ~WholeDocumentRun() { running_ = was_; }
  // Copying is deleted so that only one object restores the flag; the flag must outlive the
  // object.
  WholeDocumentRun(const WholeDocumentRun&) = delete;
  WholeDocumentRun& operator=(const WholeDocumentRun&) = delete;

 private:
  bool& running_;
  bool was_;
};

}  // namespace gs

TSynEdit* TfrEditor::ActivePage() {
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  // Besides returning the active page, this stores it in SynEd; with no active page SynEd keeps
  // its old value and null is returned.
  if (page) SynEd = page;
  return page;
}

gs::ling::TokenNames TfrEditor::TokenElementNames() const {
  // Order is word, whitespace, punctuation element name, as TokeniseAll reads them through
  // names.word, names.whitespace and names.punctuation.
  return {edTokenEleName->text().toStdString(), edWhiteSpaceEleName->text().toStdString(),
          edPCEleName->text().toStdString()};
}

void TfrEditor::TokenizeSelText() {
  TSynEdit* page = ActivePage();
  if (!page) return;
  const std::string selected = page->SelText();
  // An empty selection is left without a message, unlike ChunkSelection.
  if (NotStrExists(selected)) return;
  page->SetSelText(gs::ling::TokeniseSelection(selected, TokenElementNames(), edPunctuations->text().toStdString(),
                                               cbXMLSpacePreserve->isChecked()));
}

void TfrEditor::ChunkSelection() {
  TSynEdit* page = ActivePage();
  if (!page) return;
  const std::string selected = page->SelText();
  if (NotStrExists(selected)) {
    MessBox("Nothing selected");
    return;
  }
  page->SetSelText(gs::ling::ChunkSelection(selected, edSentEleName->text().toStdString()));
}

void TfrEditor::DetokenizeSelString() {
  TSynEdit* page = ActivePage();
  if (!page) return;
  const std::string plain = gs::ling::DetokeniseSelection(page->SelText());
  // An empty result leaves the selection untouched.
  if (StrExists(plain)) page->SetSelText(plain);
}

void TfrEditor::CreateIDsOnTokens() {
  const std::string renumbered = gs::ling::RenumberTokenIds(GetFullText(true), TokenElementNames());
  SetFullText(renumbered, std::string(), true);
}

void TfrEditor::SortSelectedLines() {
  TSynEdit* page = ActivePage();
  if (!page) return;
  // The page text is not changed; the sorted distinct lines go to the clipboard only.
  gs::setClipboardText(QString::fromStdString(gs::ling::SortedDistinctLines(page->SelText())));
  MessBox("Selected lines are in clipboard");
}

void TfrEditor::MenuItem55Click() {
  TSynEdit* page = ActivePage();
  if (!page) return;
  const std::string paragraphs = gs::ling::MarkupParagraphs(page->SelText());
  // As in detokenising, an empty result changes nothing.
  if (!paragraphs.empty()) page->SetSelText(paragraphs);
}

std::vector<std::pair<int, std::string>> TfrEditor::ReportLeftElements(const WholeDocumentReport& Report,
                                                                       const std::vector<gs::annot::BlockLines>& Blocks,
                                                                       const std::string& Run) {
  std::vector<std::pair<int, std::string>> left;
  for (const LeftAsItWas& element : Report.left) {
    // The line as the pages count it, outside a block held apart.
    const gs::annot::PlaceInPages place = gs::annot::PlaceOf(Blocks, element.line, 1);
    left.emplace_back(place.line, element.reason);
    // Each element is also logged with the run name and file name, when the log window exists.
    if (frProt)
      frProt->AddItem(Run + ": left as it was: line " + std::to_string(place.line) + " (" + element.reason + ") (" +
                      LastFileName + ")");
  }
  // The result is in Report.left order and feeds closingStatus, which names the first five.
  return left;
}

void TfrEditor::ChunkAll(bool Quiet) {
  const std::string xpath = gs::TrimBlanks(edChunkingXPath->text().toStdString());
  const std::string name = gs::TrimBlanks(edSentEleName->text().toStdString());
  // Both fields are trimmed first, so whitespace alone counts as empty.
  if (xpath.empty() || name.empty()) {
    MessBox("Chunking needs an xPath and a sentence element name.");
    return;
  }
  // The flag stays set until this function returns by any path.
  gs::WholeDocumentRun run(commandRunning_);
  std::vector<gs::annot::BlockLines> blocks;
  // The blocks filled here are what ReportLeftElements later uses to map element lines back to
  // page lines.
  const std::string text = UnifiedText(&blocks);
  std::string message;
  WholeDocumentReport report;
  const std::string chunked = ChunkSentences(text, xpath, name, message, SlSentSeps, sb1->Panel(0), &report);
  // A non-empty message marks failure; the reason is then taken from parsing the unified text
  // again, and Quiet runs (from Enter in a field) are logged under a different prefix.
  if (!message.empty()) {
    const std::string reason = parserReason(text);
    if (frProt)
      frProt->AddItem((Quiet ? "edChunkingXPathKeyDown::Not wellformed: " : "Not wellformed: ") + reason + " (" +
                      LastFileName + ")");
    MessBox("Not wellformed: " + reason);
    return;
  }
  // The whole text is replaced only after success, passing the unified text along to
  // KeepDeclaration.
  SetFullText(gs::ling::KeepDeclaration(text, chunked), std::string(), true);
  const std::string status = closingStatus("Chunking done", report, ReportLeftElements(report, blocks, "Chunking"));
  // Clicks always get a message box; quiet runs stay silent unless elements were left, then the
  // status bar shows it.
  if (!Quiet)
    MessBox(status);
  else if (!report.left.empty())
    SbMessage(QString::fromStdString(status));
}

void TfrEditor::TokeniseAll(bool Quiet) {
  const gs::ling::TokenNames names = TokenElementNames();
  const std::string xpath = gs::TrimBlanks(edTokenisationXPath1->text().toStdString());
  // Join mode writes no whitespace elements, so it needs no name for them.
  if (xpath.empty() || gs::TrimBlanks(names.word).empty() || gs::TrimBlanks(names.punctuation).empty() ||
      (!cbJoin->isChecked() && gs::TrimBlanks(names.whitespace).empty())) {
    MessBox("Tokenising needs an xPath and the token element names.");
    return;
  }
  gs::WholeDocumentRun run(commandRunning_);
  std::vector<gs::annot::BlockLines> blocks;
  const std::string text = UnifiedText(&blocks);
  WholeDocumentReport report;
  const std::string tokenised =
      TokeniseSentences(text, xpath, names.word, names.whitespace, names.punctuation,
                        edPunctuations->text().toStdString(), cbJoin->isChecked(), cbXMLSpacePreserve->isChecked(),
                        sb1->Panel(0), &report);
  // An empty result is taken as not well-formed; unlike ChunkAll, nothing is logged here.
  if (NotStrExists(tokenised)) {
    MessBox("Not wellformed: " + parserReason(text));
    return;
  }
  SetFullText(gs::ling::KeepDeclaration(text, tokenised), std::string(), true);
  const std::string status =
      closingStatus("Tokenisation done", report, ReportLeftElements(report, blocks, "Tokenisation"));
  if (!Quiet)
    MessBox(status);
  else if (!report.left.empty())
    SbMessage(QString::fromStdString(status));
}

void TfrEditor::ConnectLingControls() {
  connect(miTokeniseSelection, &QAction::triggered, this, [this] { TokenizeSelText(); });
  connect(miChunkSelection, &QAction::triggered, this, [this] { ChunkSelection(); });
  connect(miDetokeniseSelection, &QAction::triggered, this, [this] { DetokenizeSelString(); });
  connect(MenuItem59, &QAction::triggered, this, [this] { SortSelectedLines(); });
  connect(MenuItem55, &QAction::triggered, this, [this] { MenuItem55Click(); });
  connect(btChunkAll, &QPushButton::clicked, this, [this] { ChunkAll(false); });
  connect(btTokeniseAll, &QPushButton::clicked, this, [this] { TokeniseAll(false); });
  // The button is checkable and toggled fires on both checking and unchecking, so each click
  // renumbers the ids.
  connect(ToggleBox1, &QPushButton::toggled, this, [this] {
    CreateIDsOnTokens();
    MessBox("IDs done");
  });
  connect(cbJoin, &QCheckBox::toggled, this, [this](bool joined) {
    // Join mode needs no whitespace name, so its field and the xml:space option are disabled while
    // checked.
    edWhiteSpaceEleName->setEnabled(!joined);
    cbXMLSpacePreserve->setEnabled(!joined);
  });
  // Enter in these four fields, the two statistics fields included, runs a quiet ChunkAll.
  for (QLineEdit* field : {edChunkingXPath, edSentEleName, edStatisticsXPath, edStatOpts})
    gs::OnKeyDown(field, [this](QKeyEvent* key) {
      if (!gs::IsEnter(key)) return;
      key->accept();
      ChunkAll(true);
    });
  // Enter in any token field runs a quiet TokeniseAll.
  for (QLineEdit* field : {edTokenisationXPath1, edTokenEleName, edWhiteSpaceEleName, edPCEleName})
    gs::OnKeyDown(field, [this](QKeyEvent* key) {
      if (!gs::IsEnter(key)) return;
      key->accept();
      TokeniseAll(true);
    });
  gs::OnKeyDown(edPunctuations, [this](QKeyEvent* key) {
    if (key->key() != Qt::Key_F2) return;
    key->accept();
    // F2 restores the default punctuation list.
    edPunctuations->setText(QString::fromUtf8(gs::ling::KDefaultPunctuations));
  });

  connect(miInsertPHRElement, &QAction::triggered, this, [this] { InsertPHRElement(); });
  connect(MenuItem61, &QAction::triggered, this, [this] { MergeElementsIntoFirstElement(); });
  connect(MenuItem60, &QAction::triggered, this, [this] { TranscribeSelection(); });
  connect(MenuItem56, &QAction::triggered, this, [this] { MenuItem56Click(); });
  connect(MenuItem63, &QAction::triggered, this, [this] { MenuItem63Click(); });
  connect(miPlayAudioSnippet, &QAction::triggered, this, [this] { PlayAudioFromAnchor(); });
  // The text tools and Noske controls are wired from here, so this one call connects all three
  // sets.
  ConnectTextTools();
  ConnectNoskeControls();
}
