// The registry of open editor windows: twelve slots with a button each on
// the page "Open files", opening documents in new editor windows, finding
// them by caption, name or file, stepping to the next one, the deferred
// close, and keeping second displays of a dictionary in line with the
// window that holds the dictionary.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <utility>

#include "dict_profile.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_graphics.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "uniteditor.h"
#include "unitbrowser.h"
#include "unitmain.h"

namespace {

// Background of the side texts that a second dictionary display copies
// read-only from its main window.
const QColor KReadOnlyCopyColour(255, 242, 255);

// "editor:" and "EDITOR: " both become "EDITOR:".
QString normalisedCaption(QString caption) {
  caption.replace("editor:", "EDITOR:");
  caption.replace("EDITOR: ", "EDITOR:");
  return caption;
}

void showEditor(TfrEditor* editor) {
  if (!editor) return;
  editor->show();
  editor->raise();
  editor->activateWindow();
}

// Two paths name one file: compared as the files they lead to.
bool sameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  const QString first = QFileInfo(QString::fromStdString(a)).canonicalFilePath();
  return !first.isEmpty() && first == QFileInfo(QString::fromStdString(b)).canonicalFilePath();
}

void copyReadOnly(TSynEdit* from, TSynEdit* to, bool coloured) {
  to->SetText(from->Lines().Text());
  to->setReadOnly(true);
  if (coloured) to->SetColor(KReadOnlyCopyColour);
}

}  // namespace

void TForm1::BuildEditorRegistry() {
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  Button2 = new QPushButton("Open empty text editor");
  Button2->setObjectName("Button2");
  if (auto* grid = qobject_cast<QGridLayout*>(tsOpenForms->layout())) grid->addWidget(Button2, KMaxEditors / 3, 0);
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

  for (int n = 1; n <= KMaxEditors; ++n)
    connect(SlotButtons[n], &QPushButton::clicked, this, [this, n] { showEditor(EditorForm(n)); });

  // A new editor font or size goes to every open editor window at once.
  const auto adjustFonts = [this] {
    for (int n = 1; n <= KMaxEditors; ++n)
      if (TfrEditor* editor = EditorForm(n)) editor->AdjustFonts();
  };
  connect(cbFonts, &QComboBox::currentTextChanged, this, adjustFonts);
  connect(edFontsize, &QLineEdit::textChanged, this, adjustFonts);
}

TfrEditor* TForm1::EditorForm(int N) const {
  return N >= 1 && N <= KMaxEditors ? qobject_cast<TfrEditor*>(EditorForms[N].data()) : nullptr;
}

// XSLTPath is accepted and not used. Of Opts only "newDocFromTemplate"
// has an effect, through the new-document command of the editor window.
void TForm1::OpenEditor(const std::string& Fn, const std::string& SplitPos, const std::string& /*XSLTPath*/,
                        const std::string& Opts, TfrEditor* MainDict) {
  // A folder, pipe or device named like a document opens no window.
  if (gs::IsThereButNotRegularFile(Fn)) {
    MessBox(NotARegularFileMessage(Fn));
    return;
  }
  if (cbAnnotationEditor->isChecked() && NotStrExists(edAnnotXPath->text())) {
    MessBox("Annotation xPath is missing. Inserting //tei:standOff/tei:fs");
    edAnnotXPath->setText("//tei:standOff/tei:fs");
  }
  const int n = FindFreeEditor();
  if (n < 0) {
    MessBox("Max editors reached ...");
    return;
  }
  // One dictionary file is held by one window: its profile opened again
  // shows that window.
  if (!MainDict) {
    if (TfrEditor* holder = DictionaryHolderOf(Fn)) {
      showEditor(holder);
      return;
    }
  }
  auto* editor = new TfrEditor(this);
  EditorForms[n] = editor;
  editor->setObjectName(QString("editor%1").arg(n));
  editor->ReInitForm();
  editor->InitTextForm();
  editor->show();

  if (MainDict) {
    editor->frMainDictEditor = MainDict;
    editor->DocType = 1;
    editor->InitialSplitSize = 100000;
    editor->InitDictForm();
    ActualiseSecDictEditors(MainDict);
  }
  if (FileExists_(Fn)) {
    editor->LoadFile(Fn, SplitPos, cbAnnotationEditor->isChecked());
    EditorOpenedDocument(editor);
    Add2RecentFiles(Fn, 0);
    editor->RefButton = ShowWindowButton(Fn, n);
  } else {
    editor->InitialSplitSize = static_cast<int>(STI(edSplitPos->text()));
    if (editor->frMainDictEditor) {
      editor->SetCaption(editor->frMainDictEditor->Caption() + QString(" (%1)").arg(n));
      editor->RefButton = ShowWindowButton(editor->Caption().toStdString(), n);
    } else if (!Fn.empty()) {
      MessBox("Could not find file: " + Fn);
    }
  }
  if (StrHasStr(Opts, "newDocFromTemplate")) editor->MenuItem1Click();
  RefreshOtherFormButtons();
}

void TForm1::OpenEmptyEditor(const std::string& Opts, TfrEditor* MainDict) {
  OpenEditor(std::string(), edSplitPos->text().toStdString(), std::string(), Opts, MainDict);
}

void TForm1::Button2Click() { OpenEmptyEditor(std::string(), nullptr); }

void TForm1::OpenFileFromFN(const std::string& Fn, const std::string& SplitPos, const std::string& XSLPath) {
  // A pipe or a device would hold the window until something writes to it.
  if (gs::IsThereButNotRegularFile(Fn)) {
    MessBox(NotARegularFileMessage(Fn));
    return;
  }
  if (HasExt(Fn, {"jpg"})) {
    if (frBrowser) frBrowser->URL2Browser(QString::fromStdString(Fn), true);
    return;
  }
  // A second window on a dictionary that a window holds shares that
  // window's document (a duplicate editor): two copies of one file would
  // each save over the other's changes.
  if (TfrEditor* holder = DictionaryHolderOf(Fn)) {
    if (YesNoDlg("This document is already open.\r\n    Do you want to continue?"))
      OpenEmptyEditor(std::string(), holder);
    else
      showEditor(holder);
    return;
  }
  if (TfrEditor* open = FileIsOpen(Fn)) {
    if (YesNoDlg("This document is already open.\r\n    Do you want to continue?"))
      OpenEditor(Fn, SplitPos, std::string(), "duplicate", nullptr);
    else
      showEditor(open);
    return;
  }
  OpenEditor(Fn, SplitPos, XSLPath, std::string(), nullptr);
}

TfrEditor* TForm1::FileIsOpen(const std::string& Fn) const {
  const QString name = QString::fromStdString(Fn);
  for (int n = 1; n <= KMaxEditors; ++n) {
    TfrEditor* editor = EditorForm(n);
    if (editor && editor->edXMLFN->text() == name) return editor;
  }
  return nullptr;
}

TfrEditor* TForm1::DictionaryHolderOf(const std::string& Fn) const {
  if (!StrHasStr(Fn, "_xprofile") || !FileExists_(Fn)) return nullptr;
  std::string dictionary;
  for (int n = 1; n <= KMaxEditors; ++n) {
    TfrEditor* editor = EditorForm(n);
    if (!editor || !editor->IsFirstStandaloneDict()) continue;
    if (sameFile(editor->edDictProfileFN->text().toStdString(), Fn)) return editor;
    if (dictionary.empty()) dictionary = gs::dict::LocalDictFileOfProfileFile(Fn);
    if (sameFile(editor->DictFilePath(), dictionary)) return editor;
  }
  return nullptr;
}

int TForm1::FindFreeEditor() const {
  for (int n = 1; n <= KMaxEditors; ++n)
    if (!EditorForms[n]) return n;
  return -1;
}

int TForm1::EditorNumber() const {
  int count = 0;
  for (int n = 1; n <= KMaxEditors; ++n)
    if (EditorForms[n]) ++count;
  return count;
}

int TForm1::EditorFormFromName(const QString& Name) const {
  for (int n = KMaxEditors; n >= 1; --n)
    if (EditorForms[n] && EditorForms[n]->objectName() == Name) return n;
  return 0;
}

int TForm1::FindFormNumFromCaption(const QString& Caption) const {
  for (int n = 1; n <= KMaxEditors; ++n)
    if (EditorForms[n] && EditorForms[n]->Caption() == Caption) return n;
  return -1;
}

TfrEditor* TForm1::FindFormFromCaption(const QString& Caption) const {
  QString wanted = normalisedCaption(Caption);
  if (!wanted.contains("EDITOR:")) wanted.prepend("EDITOR:");
  for (int n = 1; n <= KMaxEditors; ++n) {
    TfrEditor* editor = EditorForm(n);
    if (editor && normalisedCaption(editor->Caption()) == wanted) return editor;
  }
  return nullptr;
}

QString TForm1::ListEditorCaptions() const {
  QString captions;
  for (int n = 1; n <= KMaxEditors; ++n)
    if (EditorForms[n]) captions += "\r\n" + EditorForms[n]->Caption();
  return captions.trimmed();
}

void TForm1::FillSynchroniseBoxes() {
  for (int n = 1; n <= KMaxEditors; ++n)
    if (TfrEditor* editor = EditorForm(n)) editor->FillSynchroniseBox();
}

void TForm1::ActivateNextEditorForm(const QString& Name, int Type) {
  if (EditorNumber() < 2) return;
  int n = EditorFormFromName(Name);
  do {
    n = n % KMaxEditors + 1;
  } while (!EditorForms[n]);
  if (TfrEditor* editor = EditorForm(n)) editor->ShowWithType(Type);
}

QPushButton* TForm1::ShowWindowButton(const std::string& Fn, int I) {
  QPushButton* button = SlotButton(I);
  if (!button) return nullptr;
  button->setText(QString::fromStdString(ExtractFileName_(Fn)));
  button->show();
  return button;
}

void TForm1::SetToBeClosed(TfrEditor* Editor) {
  if (!Editor) return;
  for (const QPointer<TfrEditor>& pending : ToBeClosed)
    if (pending == Editor) return;
  ToBeClosed.push_back(Editor);
  Timer1->start();
}

void TForm1::Timer1Timer() { CloseAForm(); }

void TForm1::FreeEditorSlot(int N) {
  delete EditorForms[N].data();
  EditorForms[N] = nullptr;
  HideEditorButton(N);
  RefreshOtherFormButtons();
  gs::ReturnFreedMemory();
}

void TForm1::RefreshOtherFormButtons() {
  for (int n = 1; n <= KMaxEditors; ++n)
    if (TfrEditor* editor = EditorForm(n)) editor->DisplayOtherForms();
}

bool TForm1::EditorMayGoNow(const TfrEditor* Editor) {
  // Inside a nested event loop (a message box, a question) some handler
  // below it may be using any window; a running keyboard command of the
  // window may let messages through. Freeing the window then would pull it
  // from under that code.
  return QThread::currentThread()->loopLevel() <= 1 && !Editor->CommandRunning();
}

void TForm1::CloseAForm() {
  Timer1->stop();
  // The requests are taken as they stand. A close query that agrees asks
  // once more for its own window, which is freed right after: that request
  // ends with the window.
  const std::vector<QPointer<TfrEditor>> pending = std::exchange(ToBeClosed, {});
  std::vector<QPointer<TfrEditor>> waiting;
  for (const QPointer<TfrEditor>& editor : pending) {
    int n = 1;
    while (n <= KMaxEditors && EditorForm(n) != editor) ++n;
    if (!editor || n > KMaxEditors) continue;
    if (!EditorMayGoNow(editor)) {
      waiting.push_back(editor);
      continue;
    }
    // One whose close query already agreed (and that was not shown again
    // since) is not asked twice.
    bool canClose = true;
    if (!editor->CloseAgreed()) editor->FormCloseQuery(canClose);
    // The questions let other handlers run: only a window still in its
    // slot is freed.
    if (canClose && editor && EditorForm(n) == editor) FreeEditorSlot(n);
  }
  // Requests of windows that are gone need nothing more; the others are
  // taken up on the next tick.
  std::erase_if(ToBeClosed, [](const QPointer<TfrEditor>& editor) { return editor.isNull(); });
  for (const QPointer<TfrEditor>& editor : waiting) SetToBeClosed(editor);
  if (ToBeClosed.empty()) Timer1->stop();
}

void TForm1::SetDictChanged(TfrEditor* DictHolder, bool Val) {
  // Only the windows on that very dictionary document: its own and its
  // secondary displays. A window holding another copy of the same file,
  // or another dictionary, keeps its mark, since its changes are not saved.
  if (!DictHolder) return;
  for (int n = 1; n <= KMaxEditors; ++n) {
    TfrEditor* editor = EditorForm(n);
    if (editor && editor->SelectDictEditor_Standalone() == DictHolder) editor->DictChanged = Val;
  }
}

void TForm1::CloseSecDictEditors(TfrEditor* MainEditor) {
  if (!MainEditor) return;
  for (int n = 1; n <= KMaxEditors; ++n) {
    TfrEditor* editor = EditorForm(n);
    if (editor && editor->frMainDictEditor && editor->frMainDictEditor->Caption() == MainEditor->Caption())
      FreeEditorSlot(n);
  }
}

void TForm1::ActualiseSecDictEditors(TfrEditor* MainEditor) {
  if (!MainEditor) return;
  for (int n = 1; n <= KMaxEditors; ++n) {
    TfrEditor* editor = EditorForm(n);
    if (!editor || !editor->frMainDictEditor || editor->frMainDictEditor->Caption() != MainEditor->Caption())
      continue;
    QComboBox* templates = editor->cbQueryTemplates;
    templates->clear();
    for (int i = 0; i < MainEditor->cbQueryTemplates->count(); ++i)
      templates->addItem(MainEditor->cbQueryTemplates->itemText(i));
    templates->setCurrentText(MainEditor->cbQueryTemplates->currentText());
    templates->setEnabled(false);
    QPalette palette = templates->palette();
    palette.setColor(QPalette::Base, KReadOnlyCopyColour);
    palette.setColor(QPalette::Button, KReadOnlyCopyColour);
    templates->setPalette(palette);
    copyReadOnly(MainEditor->smEntryTemplates, editor->smEntryTemplates, true);
    copyReadOnly(MainEditor->smDictSnippets, editor->smDictSnippets, true);
    copyReadOnly(MainEditor->smDictShortCuts, editor->smDictShortCuts, false);
    copyReadOnly(MainEditor->smXSL, editor->smXSL, false);
    editor->CreateEntryTemplateLabels();
    editor->ExtractSnippetIdentifiers(editor->smDictSnippets, editor->lbDictSnippets);
    // Read-only copies hold no edits of their own to ask about.
    editor->smXSLChanged = editor->smEntryTemplatesChanged = editor->smDictSnippetsChanged =
        editor->smDictShortCutsChanged = false;
  }
}
