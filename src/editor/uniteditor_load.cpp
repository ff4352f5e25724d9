// Opening a file in an editor window by its name and extension, and the
// small operations that show the window: the dictionary panel, the buttons
// to the other editor windows, a chosen side page in front.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <atomic>
#include <future>
#include <limits>
#include <memory>

#include "lz_background.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_xml.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "unitmain.h"

namespace {

enum class FileKind { Unknown, Profile, Xml, JavaScript, Xslt, Html, PlainText };

// What LoadFile makes of a file, told by its path alone.
FileKind kindOf(const std::string& path) {
  if (StrHasStr(path, "_xprofile")) return FileKind::Profile;
  if (HasExt(path, {"xml", "tei", "xsl", "xhtml", "exb", "dprf"})) return FileKind::Xml;
  if (HasExt(path, {"js"})) return FileKind::JavaScript;
  if (HasExt(path, {"xslt"})) return FileKind::Xslt;
  if (HasExt(path, {"html", "htm"})) return FileKind::Html;
  if (HasExt(path, {"txt", "script", "xfst"})) return FileKind::PlainText;
  return FileKind::Unknown;
}

// How LoadFile reads a file of that kind for the pages: as XML (its
// declaration names the encoding), as plain text, or not at all.
enum class TextRead { None, Xml, Plain };

// A profile kept as a .txt file is read as plain text.
TextRead textReadOf(FileKind kind, const std::string& path) {
  if (kind == FileKind::Html || HasExt(path, {"txt", "script", "xfst"})) return TextRead::Plain;
  if (kind == FileKind::Profile || kind == FileKind::Xml) return TextRead::Xml;
  return TextRead::None;
}

// The annotation road of an open with the annotation editor: the feature
// structures the control window's annotation XPath selects in the text
// and, when there are any, the text's annotation blocks held apart (views
// into the text read).
struct AnnotationsForOpening {
  AnnotationsForOpening() = default;
  AnnotationsForOpening(const AnnotationsForOpening&) = delete;
  AnnotationsForOpening& operator=(const AnnotationsForOpening&) = delete;
  // Rows the list never took (a cancelled open) go with it.
  ~AnnotationsForOpening() { Clear(); }
  void Clear() {
    for (auto& row : rows) delete row.second;
    rows = {};
    held = {};
  }
  bool asked = false;
  std::string xpath, displayXPath;
  bool parsed = false, holdsBlock = false;
  // The list's rows, their entries paired with the held structures: keys
  // from firstKey on, nextKey the one after the last given.
  std::vector<std::pair<QString, TObject*>> rows;
  int firstKey = 0, nextKey = 0;
  gs::annot::HeldApart held;
};

// What the progress window says while a stage of the open runs.
enum OpeningStage { KReading, KReadingAnnotations, KHoldingBlocksApart };

// What is found out about a file before anything in the window changes:
// its longest line when it may hold one too long for the editor, its
// text, and what the annotation editor needs of it.
struct FileForOpening {
  gs::LongestLine longest;
  bool readAsAsked = false;
  std::string text, error;
  gs::DocumentFormat format;
  gs::FileStamp stamp;
  AnnotationsForOpening annotations;
  std::atomic<int> stage{KReading};
  // Set by Cancel: the work beside stops at its next stage.
  std::atomic<bool> cancelled{false};

  FileForOpening() = default;
  FileForOpening(const FileForOpening&) = delete;
  FileForOpening& operator=(const FileForOpening&) = delete;
  // A cancelled open leaves nothing behind: what it read goes, and the
  // memory its parse took is given back, whichever thread lets go last.
  ~FileForOpening() {
    if (!cancelled) return;
    std::string().swap(text);
    annotations.Clear();
    gs::ReturnFreedMemory();
  }
};

void readAnnotations(FileForOpening& file) {
  AnnotationsForOpening& a = file.annotations;
  file.stage = KReadingAnnotations;
  if (a.xpath.empty()) {
    a.holdsBlock = gs::annot::HoldsBlock(file.text);
    return;
  }
  const std::vector<gs::annot::FsEntry> entries =
      gs::annot::ReadFeatureStructures(file.text, a.xpath, a.displayXPath, a.parsed);
  if (entries.empty() || file.cancelled) return;
  file.stage = KHoldingBlocksApart;
  a.held = gs::annot::HoldBlocksApart(file.text);
  std::vector<gs::annot::ListedEntry> listed;
  listed.reserve(entries.size());
  for (const gs::annot::FsEntry& e : entries) listed.push_back({e.xml, e.id, -1});
  a.nextKey = a.firstKey;
  gs::annot::PairSlots(a.held.blocks, listed, a.nextKey, true);
  a.held.paired = true;
  a.rows = TfrEditor::AnnotationListRows(entries, &listed);
}

// Scans and reads the file; the text is left unread when a line is too long.
void prepareForOpening(const std::string& path, qint64 size, TextRead how, FileForOpening& file) {
  if (size > static_cast<qint64>(gs::KMaxEditorLineBytes)) {
    file.longest = gs::FindLongestLineInFile(path);
    if (file.longest.bytes > gs::KMaxEditorLineBytes) return;
  }
  if (how == TextRead::None) return;
  file.readAsAsked =
      gs::ReadDocumentText(path, how == TextRead::Xml, file.text, file.format, file.error, &file.stamp);
  if (file.annotations.asked && StrExists(file.text) && !file.cancelled) readAnnotations(file);
}

// The held-apart lines, which point into the text as read, pointing into
// the same bytes where the text now is.
void rebase(gs::annot::HeldApart& held, const char* readAt, const std::string& text) {
  if (readAt == text.data()) return;
  for (std::string_view& line : held.kept) line = std::string_view(text.data() + (line.data() - readAt), line.size());
}

// Text := the file's text as it was read, decoded to UTF-8; its format
// becomes Format. False when it could not be read as asked (a message says
// so; what could be read is kept as plain text).
bool takeDocumentText(FileForOpening& File, std::string& Text, gs::DocumentFormat& Format) {
  Text = std::move(File.text);
  Format = File.format;
  if (File.readAsAsked) return true;
  MessBox(Text.empty() ? File.error : File.error + "\r\nThe file is opened as plain text.");
  return false;
}

// A read that takes longer shows a progress window with its Cancel.
constexpr qint64 KOpeningProgressDelayMs = 300;

// Runs Work beside Window; once it takes a moment a progress window over
// Window shows Name, the stage Work has reached, and a Cancel, which ends
// the wait at once (Work runs on unwatched and must own what it uses).
// False when cancelled.
bool prepareBesideWindow(QWidget* Window, const QString& Name, const std::atomic<int>& Stage,
                         std::function<void()> Work) {
  const auto label = [&](int stage) {
    switch (stage) {
      case KReadingAnnotations: return "Opening " + Name + ": reading its annotations ...";
      case KHoldingBlocksApart: return "Opening " + Name + ": holding its annotation block apart ...";
      default: return "Opening " + Name + " ...";
    }
  };
  int shown = KReading;
  QProgressDialog progress(label(shown), "Cancel", 0, 0, Window);
  progress.setWindowTitle("Opening");
  // While it shows, only its Cancel takes input: no window may be closed
  // or start other work under the open.
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(std::numeric_limits<int>::max());  // shown below, not by a value
  progress.reset();
  QElapsedTimer clock;
  clock.start();
  qint64 pumped = 0;
  const auto pump = [&] {
    if (clock.elapsed() - pumped < 20) return;
    pumped = clock.elapsed();
    if (Stage != shown) progress.setLabelText(label(shown = Stage));
    // A quick read shows no window; until the progress window is up, what
    // the user types waits, as during the rest of the load.
    if (!progress.isVisible() && pumped >= KOpeningProgressDelayMs) progress.show();
    QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
  };
  return gs::RunBesidePumpUntil(std::move(Work), pump, [&] { return progress.wasCanceled(); });
}

std::string lineAndColumn(const gs::XmlParseError& error) {
  return "line " + std::to_string(error.line) + ", column " + std::to_string(error.linepos);
}

void bringToFront(std::initializer_list<QTabWidget*> tabs, QWidget* page) {
  for (QTabWidget* control : tabs) {
    const int index = control->indexOf(page);
    if (index < 0) continue;
    control->setTabVisible(index, true);
    control->setCurrentIndex(index);
  }
}

void setPanelWidth(QWidget* panel, int width) {
  panel->setVisible(width > 0);
  if (width > 0) panel->setFixedWidth(width);
}

// Checks an XML text on a worker thread while the pages fill, since the
// two take about as long on a large document; the verdict is shown when it
// is asked for. The text must outlive the check.
class WellFormedCheck {
 public:
  WellFormedCheck() = default;
  WellFormedCheck(const WellFormedCheck&) = delete;
  WellFormedCheck& operator=(const WellFormedCheck&) = delete;
  void Start(const std::string& text) {
    verdict_ = std::async(std::launch::async, [&text] { return gs::CheckWellFormedText(text); });
  }
  // Shows the parser's reason, line and column for a text that is not
  // well-formed; only the first call after Start says anything.
  void Report(const std::string& FN) {
    if (!verdict_.valid()) return;
    const gs::XmlParseError error = verdict_.get();
    if (error.errorCode != 0)
      MessBox("Not wellformed: " + ExtractFileName_(FN) + " is opened as plain text.\r\n" + error.reason + " (" +
              lineAndColumn(error) + ")");
  }

 private:
  std::future<gs::XmlParseError> verdict_;
};

}  // namespace

// WithAnnotAnnotator fills the annotation list from the document before
// the text goes into the pages.
void TfrEditor::LoadFile(const std::string& FN, const std::string& SplitPos, bool WithAnnotAnnotator) {
  // A load that cannot happen says so and leaves the window as it was.
  if (gs::IsThereButNotRegularFile(FN)) {
    MessBox(NotARegularFileMessage(FN));
    return;
  }
  if (!FileExists_(FN)) {
    MessBox("Could not find file: " + FN);
    return;
  }
  // A temporary that a save of this file left when it was cut off goes.
  gs::RemoveLeftoverTemporaries(FN);
  const FileKind kind = kindOf(FN);
  if (kind == FileKind::Unknown) {
    MessBox("No matching extension: " + FN);
    return;
  }
  // The file is scanned for an over-long line (only a file larger than the
  // longest line the editor takes can hold one) and read beside the window,
  // which can cancel it; until then nothing in the window has changed.
  const QString name = QString::fromStdString(ExtractFileName_(FN));
  auto file = std::make_shared<FileForOpening>();
  // A text document read with the annotation editor has its annotations
  // read and its blocks held apart beside the window too.
  if (WithAnnotAnnotator && kind != FileKind::Profile && (DocType < 0 || DocType > 2) && Form1) {
    file->annotations.asked = true;
    file->annotations.xpath = gs::TrimBlanks(Form1->edAnnotXPath->text().toStdString());
    file->annotations.displayXPath = Form1->edAnnotDisplayXPath->text().toStdString();
    file->annotations.firstKey = nextAnnotationKey_;
  }
  if (!prepareBesideWindow(this, name, file->stage,
                           [file, FN, size = QFileInfo(QString::fromStdString(FN)).size(), how = textReadOf(kind, FN)] {
                             prepareForOpening(FN, size, how, *file);
                           })) {
    file->cancelled = true;
    SbMessage("Opening " + name + " was cancelled.");
    return;
  }
  const char* readAt = file->text.data();
  if (file->longest.bytes > gs::KMaxEditorLineBytes) {
    MessBox(ExtractFileName_(FN) + " is not opened: its line " + std::to_string(file->longest.line + 1) + " holds " +
            std::to_string(file->longest.bytes >> 20) + " MB, and the editor shows lines of at most " +
            std::to_string(gs::KMaxEditorLineBytes >> 20) + " MB.");
    return;
  }

  // A large document takes a moment: the cursor and the status bar say
  // so, other windows keep drawing, and until the pages are filled no key
  // reaches them and the window is not closed under the load.
  const QScopedValueRollback<bool> busy(commandRunning_, true);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const std::unique_ptr<void, void (*)(void*)> cursor(this, [](void*) { QGuiApplication::restoreOverrideCursor(); });
  ShowProgress("Opening " + name + " ...");

  XMLBase.clear();
  const QString caption = QString::fromStdString("EDITOR: " + ExtractFileName_(FN));
  std::string text;
  WellFormedCheck wellFormed;

  HideEditorTabs();
  const int64_t split = STI(SplitPos);
  InitialSplitSize = split < 0 ? 4000 : static_cast<int>(std::min<int64_t>(split, INT32_MAX));
  SetHighlighter(TSynHighlighter::None);
  edXMLFN->setText(QString::fromStdString(FN));
  DocStamp = file->stamp;
  EndDocumentsProcessorChoice();

  switch (kind) {
    case FileKind::Profile:
      LastFileName = FN;
      SetCaption(caption);
      bringToFront({PageControl2}, tsDict);
      HasTEIProfile = true;
      if (takeDocumentText(*file, text, DocFormat)) wellFormed.Start(text);
      SetHighlighter(TSynHighlighter::Xml);
      DocType = 2;
      break;
    case FileKind::Xml:
      LastFileName = FN;
      SetCaption(caption);
      if (StrHasStr(ExtractFileName_(FN).substr(0, 3), "dc_", KNoCase)) {
        bringToFront({PageControl2}, tsDict);
        InitDictForm();
      }
      if (takeDocumentText(*file, text, DocFormat)) {
        ShowProgress("Opening: checking the XML ...");
        wellFormed.Start(text);
      }
      SetHighlighter(TSynHighlighter::Xml);
      break;
    case FileKind::JavaScript:
      bringToFront({PageControl1}, tsJS);
      edJSFN->setText(QString::fromStdString(FN));
      SetCaption(caption);
      LastFileName = FN;
      break;
    case FileKind::Xslt:
      bringToFront({PageControl1}, tsXSL);
      edXSLFN->setText(QString::fromStdString(FN));
      LastFileName = FN;
      SetCaption(caption);
      break;
    case FileKind::Html:
      takeDocumentText(*file, text, DocFormat);
      SetHighlighter(TSynHighlighter::Html);
      break;
    case FileKind::PlainText:
    case FileKind::Unknown: break;
  }
  if (HasExt(FN, {"txt", "script", "xfst"})) {
    if (kind == FileKind::PlainText) takeDocumentText(*file, text, DocFormat);
    SetHighlighter(TSynHighlighter::None);
  }
  const bool loaded = StrExists(text);

  if (DocType == 1) {
    InitSecDictDisplay();
  } else if (DocType == 0 || DocType == 2) {
    wellFormed.Report(FN);
    OpenDictionaryProfile(text);
  } else if (loaded) {
    // The annotation list, when it holds entries, keeps the stand-off
    // block out of the pages.
    // The list and any stand-off file belong to the document loaded before.
    annotationsFromStandOffFile_ = false;
    documentRowsAside_.clear();
    AnnotationsForOpening& annotations = file->annotations;
    if (annotations.asked) {
      FillAnnotationList(annotations.xpath, annotations.parsed, annotations.holdsBlock,
                         std::exchange(annotations.rows, {}));
      nextAnnotationKey_ = std::max(nextAnnotationKey_, annotations.nextKey);
      rebase(annotations.held, readAt, text);
    } else {
      ClearLB(lbAnnotations);
    }
    const bool held = annotations.asked && lbAnnotations->count() > 0;
    LoadFullText(text, std::string(), lbAnnotations->count() > 0, held ? &annotations.held : nullptr);
    wellFormed.Report(FN);
    LoadStandardXSLT(FN);
    // The document's own instructions configure the window.
    LoadTextSnippets();
    LoadAttributeAssignments();
    CheckXSLTProcessorPI();
    CheckStandOffPI();
    const std::string cssSnippets = MakeApplicationPath({"conf", "css_snippets_001.xml"});
    if (!FileExists_(edCSSSnippetsFN->text()) && FileExists_(cssSnippets))
      edCSSSnippetsFN->setText(QString::fromStdString(cssSnippets));
    if (FileExists_(edCSSSnippetsFN->text()))
      LoadSnippetPane(smCSSSnippets, edCSSSnippetsFN->text().toStdString(), smCSSSnippetsChanged);
    SetCaption(QString::fromStdString("EDITOR: " + ExtractFileName_(edXMLFN->text().toStdString())));
    SwichToEditor(0, KMakeActive);
  }
  wellFormed.Report(FN);
  SetChangedStatus(false);
}

void TfrEditor::ShowDictPanel() {
  cbDictStatus->show();
  bringToFront({PageControl2}, tsDict);
  if (frMainDictEditor) {
    btCreateSecDictEditor->hide();
    cbQueryTemplates->setEnabled(false);
  }
  cbDisplayTokensVertically->hide();
  setPanelWidth(Panel24, static_cast<int>(STI(edLemmaListwidth->text())));
  Panel24->repaint();
}

void TfrEditor::SetOtherFormButton(int Index, const QString& Caption) {
  QPushButton* button = OtherFormButtons[Index];
  const QString text = QString(Caption).remove("EDITOR:").trimmed();
  button->setText(text);
  if (text.isEmpty()) {
    button->hide();
    return;
  }
  button->setFixedWidth(QFontMetrics(button->font()).horizontalAdvance(text) + 20);
  button->show();
}

void TfrEditor::DisplayOtherForms() {
  if (!Form1) return;
  int next = 0;
  for (int slot = 1; slot <= TForm1::KMaxEditors; ++slot) {
    QWidget* other = Form1->EditorForms[slot];
    if (!other || other->windowTitle() == Caption()) continue;
    SetOtherFormButton(next++, other->windowTitle());
  }
  for (; next < KPageCount; ++next) SetOtherFormButton(next, QString());
}

void TfrEditor::ShowWithType(int Type) {
  auto focusPage = [this](QWidget* page, QWidget* control) {
    if (page) bringToFront({PageControl1, PageControl2, pcDict}, page);
    if (control) control->setFocus();
  };
  switch (Type) {
    case 0: focusPage(tsXML, GetEditor(FindActiveEditorNumber())); break;
    case 2: focusPage(tsCSS, smCSS); break;
    case 3: focusPage(tsXSL, smXSL); break;
    case 4: focusPage(tsHTML, smHTML); break;
    case 5: focusPage(tsXMLSnippets, smCodeSnippets); break;
    case 6: focusPage(tsJS, smJS); break;
    case 7: focusPage(nullptr, smDictQuery); break;
    case 8:
      focusPage(tsDict, nullptr);
      focusPage(tsDictEntryTemplates, smEntryTemplates);
      break;
    case 9:
      focusPage(tsDict, nullptr);
      focusPage(tsTextImport, nullptr);
      break;
    default: break;
  }
  show();
  raise();
}
