// Keys, edits and clicks of the CSS pane (and of the debug pane, which
// shares its handlers and acts on the CSS pane) and of the CSS snippets.
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "control_hooks.h"
#include "lz_keys.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_text.h"
#include "uniteditor.h"
#include "unitcolor.h"
#include "unitmain.h"

namespace {

bool ctrlAlone(TShiftState Shift) { return Shift == TShiftState(ssCtrl); }

}  // namespace

void TfrEditor::BuildCssPanes() {
  smDebug = new TSynEdit(nullptr, "smDebug");
  smDebug->SetHighlighter(TSynHighlighter::Css);
  if (!tsDebug->layout()) new QVBoxLayout(tsDebug);
  tsDebug->layout()->addWidget(smDebug);
  for (TSynEdit* pane : {smCSS, smDebug}) {
    pane->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) { smCSSKeyDown(sender, key, shift); };
    gs::OnClick(pane->viewport(), [this] { smCSSClick(); });
  }
  // The CSS pane's own change mark is set where the side texts are made.
  connect(smDebug, &QsciScintilla::textChanged, this, [this] { smCSSChanged = true; });
  smCSSSnippets->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) {
    smCSSSnippetsKeyDown(sender, key, shift);
  };
}

void TfrEditor::smCSSKeyDown(TSynEdit* /*Sender: the CSS or the debug pane*/, uint16_t& Key, TShiftState Shift) {
  if (Syn_StandardFuncs(smCSS, Key, Shift, edCSSFN, nullptr, nullptr, true, "", BackupFolder(), smCSSChanged) ||
      Key == 0)
    return;
  const uint16_t key = Key;
  Key = 0;
  if (key == vk::Tab && ctrlAlone(Shift)) {
    if (Form1) Form1->ActivateNextEditorForm(objectName(), 2);
  } else if (key == 'F' && ctrlAlone(Shift)) {
    if (Form1) Form1->ShowQuery("CSS: " + Caption(), "query", smCSS->WideSelText(), 2);
  } else if (key == 'R' && ctrlAlone(Shift)) {
    if (Form1) Form1->ShowQuery("CSS: " + Caption(), "replace", QString(), 2);
  } else if (key == 'O' && (Shift & ssCtrl)) {
    ChooseColour(smCSS);
  } else if (key == vk::F5) {
    lbCSSLabels->clear();
    lbCSSLabels->addItems(QString::fromStdString(ExtractCSSLabels(smCSS)).split("\r\n", Qt::SkipEmptyParts));
  } else if (key == vk::F5 + 1) {
    PageControl1->setCurrentWidget(tsCSSSnippets);
    smCSSSnippets->setFocus();
  } else if (key == vk::F5 + 2) {
    GoToXMLEditor();
  } else {
    Key = key;
  }
}

void TfrEditor::smCSSSnippetsKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  if (Syn_StandardFuncs(Sender, Key, Shift, edCSSSnippetsFN, nullptr, nullptr, true, "", BackupFolder(),
                        smCSSSnippetsChanged) ||
      Key == 0)
    return;
  if (Key == vk::F5) {
    Key = 0;
    smCSS->SetSelText(gs::TrimBlanks(smCSSSnippets->LineText()));
    PageControl1->setCurrentWidget(tsCSS);
    smCSS->setFocus();
  } else if (Key == vk::F5 + 2) {
    Key = 0;
    GoToXMLEditor();
  }
}

void TfrEditor::smCSSClick() {
  // The colour window is prepared with the colour at the caret, not shown.
  const std::string colour = Syn_CheckForRGB(smCSS);
  if (StrExists(colour) && frColor) frColor->InitRGB(QString::fromStdString(colour), smCSS, false);
  LastEditor = smCSS;
}
