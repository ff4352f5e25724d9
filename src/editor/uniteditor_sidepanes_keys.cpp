// Keys of the side panes: each offers a key to the shared editor key
// handler first, then acts on its own keys; the stylesheet and parallel
// panes also run the commands the shortcut table binds to a key.
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include "control_hooks.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_keys.h"
#include "lz_lbs.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_text.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "uniteditor_keys.h"
#include "unitcolor.h"
#include "unitmain.h"
#include "unitsuggest.h"

namespace {

// Letter keys are compared by their upper-case character codes, whatever Shift state comes with
// them.
constexpr uint16_t KeyF = 'F', KeyO = 'O', KeyR = 'R', KeyS = 'S';
// F7 is taken as two codes past F5, so the function key codes must run in order.
constexpr uint16_t KeyF7 = vk::F5 + 2;

// True only when Ctrl is the sole modifier: Ctrl+Shift+F does not count as Ctrl+F here, while
// ctrlHeld below accepts Ctrl together with any other modifiers.
bool ctrlAlone(TShiftState shift) { return shift == TShiftState(ssCtrl); }
bool ctrlHeld(TShiftState shift) { return shift.testFlag(ssCtrl); }

// Empty when the main form is absent, so the backup path passed to the standard functions is then
// empty too.
std::string backupFolder() { return Form1 ? Form1->edBackupPath->text().toStdString() : std::string(); }

}  // namespace

// Runs each command the shortcut table binds to this key combination, in the table's ';'-separated
// order, and returns true if Run handled at least one of them; an unbound key returns false with
// nothing run.
bool TfrEditor::RunPaneCommands(uint16_t Key, TShiftState Shift, const std::function<bool(int)>& Run) {
  if (!Form1) return false;
  const std::string commands = Form1->GetFunctions(Form1->smShortCuts, CreateKeyString(Key, Shift));
  if (NotStrExists(commands)) return false;
  TStringList* list = S2SL(commands, ";");
  if (!list) return false;
  const std::vector<std::string> pieces = list->ToVector();
  // The list is freed before any command runs, so a break out of the loop leaves nothing behind.
  DestroyStringList(list);
  // A command may delete this window (the close command of the XSL pane); the guard turns null
  // then and the loop stops before touching it again.
  const QPointer<TfrEditor> self(this);
  bool ran = false;
  for (const std::string& command : pieces) {
    gs::TFuncArgs args;
    // Run is called before the || so every bound command runs, even after an earlier one was
    // handled.
    ran = Run(FunctionID(command, args)) || ran;
    if (!self) break;
  }
  return ran;
}

void TfrEditor::smXSLKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  // The unsigned cast makes a negative DocType count as above 2 too: -1 becomes 4294967295, so
  // saving is allowed.
  const bool allowSave = static_cast<unsigned>(DocType) > 2;
  // The shared handler gets the key first; when it takes it, Key is zeroed so neither the pane nor
  // the commands below act on it.
  if (Syn_StandardFuncs(smXSL, Key, Shift, edXSLFN, pb1, nullptr, allowSave, std::string(), backupFolder(),
                        smXSLChanged)) {
    Key = 0;
    return;
  }
  // No return follows, so a command bound to Ctrl+Tab in the shortcut table still runs after the
  // switch.
  if (Key == vk::Tab && ctrlAlone(Shift) && Form1) Form1->ActivateNextEditorForm(objectName(), 3);
  if (Key == KeyF7) {
    GoToXMLEditor();
    return;
  }
  // Taken before any command runs, for the search command that starts from the selected text.
  const QString selection = Sender->WideSelText();
  RunPaneCommands(Key, Shift, [this, selection](int id) {
    switch (id) {
      case 56: ChooseColour(smXSL); break;
      case 57: CloseDocument(); break;
      case 61: GoToCSSEditor(); break;
      case 62: GoToJSEditor(); break;
      case 63: GotoMacros(); break;
      case 66: GotoSnippets(); break;
      case 67: GoToXMLEditor(); break;
      case 70: OpenEmptyEditor(); break;
      case 71: DoPartialTransform(smXSL); break;
      case 72: PlayAudioFromAnchor(); break;
      case 74:
        // Types 0 and 1 save as a dictionary stylesheet, and the changed mark is cleared only when
        // that save reports success; every other type goes through the ordinary save.
        if (DocType == 0 || DocType == 1) {
          if (CreateDictProfile()) SaveDictProfile();
          if (Form1 && Form1->SaveDictXSL(smXSL->Text(), edXSLFN->text().toStdString())) smXSLChanged = false;
        } else {
          saveDocument(std::string());
        }
        break;
      case 84: if (Form1) Form1->ShowQuery(Caption(), "query", selection, 3); break;
      case 85: if (Form1) Form1->ShowQuery(Caption(), "replace", QString(), 3); break;
      case 93: DoCompleteTransform(smXSL); break;
      default: return false;
    }
    return true;
  });
}

void TfrEditor::smXSLKeyUp() { LastEditor = smXSL; }

void TfrEditor::smXSLClick() {
  // A colour value at the click opens the colour form on it; a click anywhere else only records
  // this pane as the last editor.
  const std::string rgb = Syn_CheckForRGB(smXSL);
  if (StrExists(rgb) && frColor) frColor->InitRGB(QString::fromStdString(rgb), smXSL, false);
  LastEditor = smXSL;
}

void TfrEditor::smCodeSnippetsKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  if (Syn_StandardFuncs(smCodeSnippets, Key, Shift, edSnippetsFN, pb1, nullptr, true, std::string(), backupFolder(),
                        smSnippetsChanged)) {
    Key = 0;
    return;
  }
  // Escape and F7 both leave this pane for the XML editor.
  if (Key == vk::Escape || Key == KeyF7) {
    GoToXMLEditor();
  } else if (Key == KeyF && ctrlAlone(Shift) && Form1) {
    Form1->ShowQuery(Caption(), "query", Sender->WideSelText(), 5);
  } else if (Key == KeyR && ctrlAlone(Shift) && Form1) {
    Form1->ShowQuery(Caption(), "replace", QString(), 5);
  } else if (Key == vk::F5) {
    const std::string line = gs::TrimBlanks(smCodeSnippets->LineText());
    std::string snippet;
    // rfind with position 0 is a prefix test: a caret line starting with "<?" or "<xsl:" is
    // inserted as it stands, any other line is looked up as a snippet label.
    if (line.rfind("<?", 0) == 0 || line.rfind("<xsl:", 0) == 0) {
      snippet = line;
    } else {
      const std::string label = FindPseudoNInText(smCodeSnippets);
      if (StrExists(label)) snippet = TemplateFromID(smCodeSnippets->Text(), label);
    }
    if (StrExists(snippet)) InsertTextTemplate(snippet);
  }
}

void TfrEditor::smHTMLKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  if (Syn_StandardFuncs(smHTML, Key, Shift, edHTMLFN, nullptr, nullptr, true, std::string(), backupFolder(),
                        smHTMLChanged)) {
    Key = 0;
    return;
  }
  // Ctrl+Space opens the suggestion box at the caret.
  if (Key == vk::Space && ctrlAlone(Shift)) {
    PositionSuggestBox(smHTML);
  } else if ((Key == KeyF || Key == KeyR) && ctrlAlone(Shift) && Form1) {
    // Ctrl+F searches from the selected text and Ctrl+R opens replace with an empty field; the
    // same dialog serves both.
    Form1->ShowQuery("HTML: " + Caption(), Key == KeyF ? "query" : "replace",
                     Key == KeyF ? Sender->WideSelText() : QString(), 4);
  } else if (Key == KeyF7) {
    GoToXMLEditor();
  }
}

void TfrEditor::smJSKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  if (Syn_StandardFuncs(smJS, Key, Shift, edJSFN, nullptr, nullptr, true, std::string(), backupFolder(),
                        smJSChanged)) {
    Key = 0;
    return;
  }
  if (Key == vk::Tab && ctrlAlone(Shift) && Form1) {
    Form1->ActivateNextEditorForm(objectName(), 6);
  } else if ((Key == KeyF || Key == KeyR) && ctrlAlone(Shift) && Form1) {
    Form1->ShowQuery("JS: " + Caption(), Key == KeyF ? "query" : "replace",
                     Key == KeyF ? Sender->WideSelText() : QString(), 6);
  } else if (Key == vk::F5) {
    ExtractJSFuncs(smJS);
  } else if (Key == KeyF7) {
    GoToXMLEditor();
  }
}

void TfrEditor::smLoadItemsKeyDown(TSynEdit*, uint16_t& Key, TShiftState) {
  // F5 brings the browser tab to the front and loads the caret line with its blanks trimmed.
  if (Key == vk::F5) {
    PageControl2->setCurrentWidget(tsBrowser);
    ChromiumLoad(gs::TrimBlanks(smLoadItems->LineText()));
  } else if (Key == KeyF7) {
    GoToXMLEditor();
  }
}

void TfrEditor::smParallelEditorKeyDown(TSynEdit*, uint16_t& Key, TShiftState Shift) {
  const bool ran = RunPaneCommands(Key, Shift, [this](int id) {
    // Only command 91 is handled here: it goes back to the first main page, on the same line when
    // the checkbox asks for it.
    if (id != 91) return false;
    if (cbJumpOnSameLine->isChecked()) smEditor[0]->SetCaretXY(1, smParallelEditor->CaretY());
    SwichToEditor(0, true);
    return true;
  });
  // Ctrl+Tab switches forms only when no bound command ran for it.
  if (!ran && Key == vk::Tab && ctrlAlone(Shift) && Form1) Form1->ActivateNextEditorForm(objectName(), 0);
  LastEditor = smParallelEditor;
}

void TfrEditor::smAttributeValuesKeyDown(TSynEdit*, uint16_t& Key, TShiftState Shift) {
  // Ctrl with any other modifiers plus S saves; blank text is never saved, and the key then goes
  // on unchanged.
  if (Key != KeyS || !ctrlHeld(Shift) || NotStrExists(gs::TrimBlanks(smAttributeValues->Text()))) return;
  Key = 0;
  // A failed save says so (the text stays in the pane).
  try {
    X_SaveDoc(smAttributeValues->Text(), edAttributeValuesFN->text().toStdString(), true);
  } catch (const gs::Error& e) {
    MessBox(std::string("Could not save the attribute assignments: ") + e.what());
  }
}

void TfrEditor::PositionSuggestBox(TSynEdit* Pane) {
  if (!frSuggest) return;
  // Scintilla gives the caret's pixel position in viewport coordinates; it is offset by 10 pixels
  // each way and mapped to screen coordinates for the box.
  const long pos = Pane->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const QPoint caret(static_cast<int>(Pane->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)),
                     static_cast<int>(Pane->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)));
  const QPoint at = Pane->viewport()->mapToGlobal(caret + QPoint(10, 10));
  frSuggest->ShowAt(at.x(), at.y());
  // Focus moves into the suggestion list so the following keys choose from it rather than type in
  // the pane.
  frSuggest->lbSuggest->setFocus();
}

void TfrEditor::ConnectSidePanes() {
  // Each pane's key-down hook forwards to its handler; the XSL pane also gets key-up and click
  // hooks, which record it as the last editor.
  smXSL->OnKeyDown = [this](TSynEdit* s, uint16_t& k, TShiftState sh) { smXSLKeyDown(s, k, sh); };
  smCodeSnippets->OnKeyDown = [this](TSynEdit* s, uint16_t& k, TShiftState sh) { smCodeSnippetsKeyDown(s, k, sh); };
  smHTML->OnKeyDown = [this](TSynEdit* s, uint16_t& k, TShiftState sh) { smHTMLKeyDown(s, k, sh); };
  smJS->OnKeyDown = [this](TSynEdit* s, uint16_t& k, TShiftState sh) { smJSKeyDown(s, k, sh); };
  smLoadItems->OnKeyDown = [this](TSynEdit* s, uint16_t& k, TShiftState sh) { smLoadItemsKeyDown(s, k, sh); };
  smParallelEditor->OnKeyDown = [this](TSynEdit* s, uint16_t& k, TShiftState sh) {
    smParallelEditorKeyDown(s, k, sh);
  };
  smAttributeValues->OnKeyDown = [this](TSynEdit* s, uint16_t& k, TShiftState sh) {
    smAttributeValuesKeyDown(s, k, sh);
  };
  gs::OnKeyUp(smXSL, [this](QKeyEvent*) { smXSLKeyUp(); });
  gs::OnClick(smXSL->viewport(), [this] { smXSLClick(); });
}
