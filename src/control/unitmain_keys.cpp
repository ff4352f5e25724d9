// The shortcut table and the translation-key table as the control window
// keeps them: their page controls, the look-ups that the editor windows'
// key dispatchers call at every key press, and the check of the shortcut
// table against the offered command names.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QVBoxLayout>

#include "control_hooks.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_keys_translation.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit_keys.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "unitmacros.h"
#include "unitmain.h"

namespace {

// The text after the first "=", trimmed; empty for a line without one.
QString afterFirstEquals(const QString& line) {
  const int eq = line.indexOf('=');
  // Only the first "=" splits, so "Ctrl+K = Save" gives "Save" and "a=b=c" gives "b=c".
  return eq < 0 ? QString() : gs::TrimBlanks(line.mid(eq + 1));
}

// Whether every ";"-separated command of a command part (each cut before
// its "(" and trimmed) is in Names.
bool allCommandsKnown(const QString& commands, const TStringList& names) {
  const QStringList pieces = commands.split(';');
  for (const QString& piece : pieces) {
    // For "Insert(x); Save" the names are "Insert" and "Save". An empty piece gives an empty name,
    // as from a trailing ";" or an empty command part. Such a piece passes only if Names holds an
    // empty entry.
    const QString name = gs::TrimBlanks(piece.left(piece.indexOf('(') < 0 ? piece.size() : piece.indexOf('(')));
    if (names.IndexOf(name.toStdString()) < 0) return false;
  }
  return true;
}

}  // namespace

std::string TForm1::GetFunctions(const TSynEdit* SmShortCuts, const std::string& KeyString) const {
  // Without a pane there is nothing to look through, so the result is empty.
  if (!SmShortCuts) return {};
  const QString key = QString::fromStdString(KeyString);
  QString result;
  const TSynEditLines& lines = SmShortCuts->Lines();
  for (int i = 0, n = lines.Count(); i < n; ++i) {
    const QString line = lines.WideStrings(i);
    // A line without "=" is compared whole. If it matches, the result becomes empty, because
    // afterFirstEquals finds no "=", and any earlier match is overwritten.
    const int eq = line.indexOf('=');
    // Later lines overwrite earlier ones: the last matching line wins.
    if (gs::TrimBlanks(eq < 0 ? line : line.left(eq)) == key) result = afterFirstEquals(line);
  }
  return result.toStdString();
}

TStringList* TForm1::GetFunctions_SL(const std::string& KeyString) const {
  // The command part that GetFunctions finds in smShortCuts, cut at each ";".
  return S2SL(GetFunctions(smShortCuts, KeyString), ";");
}

std::string TForm1::GetKeyString(const std::string& Function) const {
  const QString function = QString::fromStdString(Function);
  QString result;
  const TSynEditLines& lines = smShortCuts->Lines();
  for (int i = 0, n = lines.Count(); i < n; ++i) {
    const QString line = lines.WideStrings(i);
    // The match is case-insensitive and may sit anywhere after an "=". So a search for "Save" also
    // hits "=SaveAs", and the last such line wins.
    if (!line.contains("=" + function, Qt::CaseInsensitive) && !line.contains("= " + function, Qt::CaseInsensitive))
      continue;
    // The key is the text before the first blank: "Ctrl+S = Save" gives "Ctrl+S". "Ctrl+S=Save",
    // which has no blank, gives the whole trimmed line.
    const int blank = line.indexOf(' ');
    result = gs::TrimBlanks(blank < 0 ? line : line.left(blank));
  }
  return result.toStdString();
}

std::string TForm1::FindSubstString(const std::string& Subst) const {
  const QString subst = QString::fromStdString(Subst);
  QString result;
  const TSynEditLines& lines = smShortCuts->Lines();
  for (int i = 0, n = lines.Count(); i < n; ++i) {
    const QString line = lines.WideStrings(i);
    // The prefix test is case-sensitive and the line is not trimmed first. Of all lines that pass,
    // the last one gives the result.
    if (NotStrExists(line) || line.startsWith("//") || !line.startsWith(subst)) continue;
    result = afterFirstEquals(line);
  }
  return result.toStdString();
}

std::string TForm1::SwitchKeyAssignments(const std::string& Lang) const {
  if (!SlLangs || SlLangs->IsEmpty()) {
    MessBox("No key languages assigned");
    return {};
  }
  const int i = SlLangs->IndexOf(Lang);
  // The languages run in a ring. With de, en, fr: "en" gives "fr", "fr" wraps to "de", and an
  // unknown "xx" also gives "de".
  if (i < 0 || i == SlLangs->Count() - 1) return SlLangs->Strings(0);
  return SlLangs->Strings(i + 1);
}

void TForm1::CheckFunctions() {
  TStringList names(true, TDuplicates::dupIgnore);
  // These are the same names that InitFuncs offers in cbFuncs, so a name picked there passes this
  // check.
  for (const QString& name : QString::fromStdString(TfrMacros::ListOfFuncs()).split("\r\n")) names.Add(name.toStdString());
  TSynEditLines& lines = smShortCuts->Lines();
  for (int i = 0, n = lines.Count(); i < n; ++i) {
    const QString line = lines.WideStrings(i);
    if (line.isEmpty() || line.startsWith("//")) continue;
    // A line without "=" has no commands, so it is marked.
    if (!allCommandsKnown(afterFirstEquals(line), names)) lines.SetString(i, "??? " + line.toStdString());
  }
}

void TForm1::InitFuncs() {
  cbFuncs->clear();
  cbFuncs->addItems(QString::fromStdString(TfrMacros::ListOfFuncs()).split("\r\n"));
}

void TForm1::smShortCutsChange() {
  // This runs at every change of the pane's text (see BuildKeyControls). Each open editor window
  // then takes the shortcut text again.
  for (int n = 1; n <= KMaxEditors; ++n)
    if (TfrEditor* editor = EditorForm(n)) editor->AssignTextShortcutsToControls();
}

void TForm1::smShortCutsKeyDown(uint16_t& Key, TShiftState Shift) {
  // Other modifiers held with Ctrl still count here. The translation pane, by contrast, wants Ctrl
  // alone.
  if (Key != 'S' || !(Shift & ssCtrl)) return;
  // Setting Key to 0 marks the key as used, so the pane does not handle it as well.
  Key = 0;
  const QString path = edShortCutsFile->text();
  EnsureDirectories(path.toStdString());
  if (smShortCuts->Lines().SaveToFile(path))
    MessBox("Saved to " + path);
  else
    MessBox("Could not write " + path);
}

void TForm1::edShortCutsFileKeyDown(QKeyEvent* Key) {
  if (!gs::IsEnter(Key)) return;
  Key->accept();
  // A file that cannot be read leaves the pane as it is.
  smShortCuts->Lines().LoadFromFile(edShortCutsFile->text());
}

void TForm1::cbFuncsKeyDown(QKeyEvent* Key) {
  if (!gs::IsEnter(Key)) return;
  Key->accept();
  // The chosen name replaces the pane's selection, or goes in at the caret. The keyboard then goes
  // back to the pane for further typing.
  smShortCuts->SetWideSelText(cbFuncs->currentText());
  smShortCuts->setFocus();
}

void TForm1::smTranslationKeysKeyDown(uint16_t& Key, TShiftState Shift) {
  // Syn_StandardFuncs may change the flag, so it gets a copy that is written back whether or not
  // it handled the key.
  bool changed = SmTranslationKeysChanged;
  const bool handled = Syn_StandardFuncs(smTranslationKeys, Key, Shift, nullptr, nullptr, nullptr, true, "",
                                         edBackupPath->text().toStdString(), changed);
  SmTranslationKeysChanged = changed;
  if (handled) {
    Key = 0;
    return;
  }
  if (Key == 'S' && Shift == TShiftState(ssCtrl)) {
    Key = 0;
    // The edit flag is cleared only when the save succeeded. After a failed write the table still
    // counts as edited.
    if (SaveTranslationKeys()) SmTranslationKeysChanged = false;
  } else if (Key == vk::F5) {
    Key = 0;
    // F5 rebuilds SlTranslationKeys and SlLangs from the pane's text. The key-up handler does the
    // same after every key.
    SmCreateKeyList(SlTranslationKeys, SlLangs, smTranslationKeys->Lines().ToStringList(), sb2);
  }
}

void TForm1::smTranslationKeysKeyUp() {
  SmCreateKeyList(SlTranslationKeys, SlLangs, smTranslationKeys->Lines().ToStringList(), sb2);
}

void TForm1::edKeysFileKeyDown(QKeyEvent* Key) {
  if (!gs::IsEnter(Key)) return;
  Key->accept();
  LoadTranslationKeys();
  // A freshly loaded table holds no edits.
  SmTranslationKeysChanged = false;
}

void TForm1::BuildKeyControls() {
  cbFuncs = new QComboBox;
  cbFuncs->setObjectName("cbFuncs");
  cbFuncs->setEditable(true);
  // The combo box is placed above the shortcut pane only when the pane's parent uses a vertical
  // layout. Otherwise it is made but not shown anywhere.
  if (auto* column = qobject_cast<QVBoxLayout*>(smShortCuts->parentWidget()->layout()))
    column->insertWidget(column->indexOf(smShortCuts), cbFuncs);

  pmShortCuts = new QMenu(this);
  pmShortCuts->setObjectName("pmShortCuts");
  pmShortCuts->addAction("Check functions", this, [this] { CheckFunctions(); });
  smShortCuts->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(smShortCuts, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmShortCuts->popup(smShortCuts->mapToGlobal(at)); });

  connect(smShortCuts, &QsciScintilla::textChanged, this, [this] { smShortCutsChange(); });
  smShortCuts->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState shift) { smShortCutsKeyDown(key, shift); };
  // The chosen file's path goes into the field. Enter in the field then loads it.
  gs::OnDoubleClick(edShortCutsFile, [this] { OpenDialog2Edit("conf", "*.*", edShortCutsFile); });
  gs::OnKeyDown(edShortCutsFile, [this](QKeyEvent* key) { edShortCutsFileKeyDown(key); });
  gs::OnKeyDown(cbFuncs, [this](QKeyEvent* key) { cbFuncsKeyDown(key); });

  smTranslationKeys->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState shift) {
    smTranslationKeysKeyDown(key, shift);
  };
  gs::OnKeyUp(smTranslationKeys, [this](QKeyEvent*) { smTranslationKeysKeyUp(); });
  gs::OnDoubleClick(edKeysFile, [this] { OpenDialog2Edit("conf", "*.*", edKeysFile); });
  gs::OnKeyDown(edKeysFile, [this](QKeyEvent* key) { edKeysFileKeyDown(key); });
}
