// The TEI schema of the system: loaded from the path on the configuration
// page when first needed, kept until the path changes, used to validate
// documents, and asked what an element allows and what its documentation
// says. Its compiled form, which validation needs, is made when needed and
// given back when nothing needs it for a while.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <set>
#include <string_view>

#include "lz_background.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_widgets_statusbar.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "unitmain.h"

int TForm1::SchemaIdleMs = 5 * 60 * 1000;

namespace {

// The start of a document that names its root element.
constexpr size_t KRootScanBytes = 64 * 1024;

bool holdsTeiDocument(TfrEditor* Editor) {
  TSynEdit* page = Editor ? Editor->GetEditor(0) : nullptr;
  if (!page) return false;
  // The first page's start only, without gathering the whole page.
  const long length =
      std::min<long>(page->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), static_cast<long>(KRootScanBytes));
  if (length <= 0) return false;
  const auto* start = reinterpret_cast<const char*>(
      page->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, 0UL, length));
  return start && gs::RootIsTei(std::string_view(start, static_cast<size_t>(length)));
}

// The schema documents that validations running beside the window read:
// none of them is loaded anew under its validation.
std::multiset<const void*> validatingTrees;

// Marks a schema document as read by a validation while it lives.
class ReadingSchema {
 public:
  explicit ReadingSchema(const gs::XmlDocument& Schema)
      : entry_(validatingTrees.insert(Schema.isNull() ? nullptr : Schema.rawDoc())) {}
  ~ReadingSchema() { validatingTrees.erase(entry_); }
  ReadingSchema(const ReadingSchema&) = delete;
  ReadingSchema& operator=(const ReadingSchema&) = delete;

 private:
  std::multiset<const void*>::iterator entry_;
};

// The busy cursor while it lives.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

gs::XmlDocument TForm1::LoadTEISchema(gs::XmlDocument Schema, const std::string& Fn, bool SemicolonAllowed) {
  if (!FileExists_(Fn)) {
    MessBox("No path to schema");
    return gs::XmlDocument();
  }
  if (Schema.isNull()) Schema = X_CreateDoc();
  // Each document remembers the file and form it holds, so a document that
  // never held this file is loaded whatever another document loaded last.
  if (!gs::HoldsSchemaFile(Schema, Fn, SemicolonAllowed) || cbEnforceSchemaReload->isChecked()) {
    if (validatingTrees.count(Schema.rawDoc())) Schema = X_CreateDoc();
    gs::LoadSchemaFile(Schema, Fn, SemicolonAllowed);
    LastSchemaPath = Fn;
  }
  return Schema;
}

void TForm1::AskForSchemaPath() {
  PageControl1->setCurrentWidget(tsConfig);
  if (QWidget* page = edSchemaPath->parentWidget()) pcConfig->setCurrentWidget(page);
  show();
  raise();
  edSchemaPath->setFocus();
  MessBox("You haven't defined a schema yet. Press F2 to activate default settings.");
}

std::string TForm1::Validate(const std::string& XML, int32_t& Line, int32_t& LinePos, bool SemiAllowed) {
  Line = -1;
  LinePos = -1;
  if (NotStrExists(edSchemaPath->text())) {
    AskForSchemaPath();
    return {};
  }
  const std::string path = edSchemaPath->text().toStdString();
  // The compile goes on beside while the schema's document is read.
  StartPreparingTEISchema();
  XsdTei = LoadTEISchema(XsdTei, path, SemiAllowed);
  if (gs::HoldsSchemaFile(XsdTei, path, SemiAllowed)) WaitForTEISchemaCompile(path);
  // A dictionary of some megabytes takes a while to check as well.
  const gs::XmlDocument schema = XsdTei;
  std::string result;
  const ReadingSchema reading(schema);
  gs::RunBesideEvents([&] { result = X_ValidTei(XML, schema, Line, LinePos); });
  NoteTEISchemaUse();
  return result;
}

void TForm1::StartPreparingTEISchema() {
  const std::string path = edSchemaPath->text().toStdString();
  if (!FileExists_(path)) return;
  NoteTEISchemaUse();
  if (!gs::SchemaFileCompiledOrUnderWay(path)) gs::StartCompilingSchemaFile(path);
}

void TForm1::EditorOpenedDocument(TfrEditor* Editor) {
  if (holdsTeiDocument(Editor)) StartPreparingTEISchema();
}

void TForm1::NoteTEISchemaUse() {
  if (!tmSchemaIdle) {
    tmSchemaIdle = new QTimer(this);
    tmSchemaIdle->setSingleShot(true);
    connect(tmSchemaIdle, &QTimer::timeout, this, [this] { ReleaseIdleTEISchema(); });
  }
  tmSchemaIdle->start(SchemaIdleMs);
}

void TForm1::ReleaseIdleTEISchema() {
  bool needed = BatchRunning() || !validatingTrees.empty();
  for (int n = 1; n <= KMaxEditors && !needed; ++n) needed = holdsTeiDocument(EditorForm(n));
  if (needed) {
    tmSchemaIdle->start(SchemaIdleMs);
    return;
  }
  // Freeing hundreds of megabytes in small blocks takes a moment.
  gs::RunBesideEvents([] { gs::ReleaseCompiledSchemaFiles(); });
}

void TForm1::WaitForTEISchemaCompile(const std::string& Path) {
  NoteTEISchemaUse();
  if (gs::SchemaFileCompiled(Path)) return;
  QLabel* statusLine = sbShellListView->Panel(0);
  const QString before = statusLine->text();
  statusLine->setText(QString::fromUtf8(KPreparingSchema));
  {
    const BusyCursor busy;
    gs::RunBesideEvents([&Path] { gs::CompileSchemaFile(Path); });
  }
  if (statusLine->text() == QString::fromUtf8(KPreparingSchema)) statusLine->setText(before);
}

std::string TForm1::GetAttributeExplanation(const gs::XmlDocument& Schema, const std::string& Attr) {
  const gs::SchemaGuide* guide = SchemaGuides.For(Schema);
  return guide ? guide->AttributeExplanation(Attr) : std::string();
}

std::string TForm1::GetElementExplanation(const gs::XmlDocument& Schema, const std::string& Ele) {
  const gs::SchemaGuide* guide = SchemaGuides.For(Schema);
  return guide ? guide->ElementExplanation(Ele) : std::string();
}

std::string TForm1::GetPermissibleAttributes(const gs::XmlDocument& Schema, const std::string& Ele) {
  const gs::SchemaGuide* guide = SchemaGuides.For(Schema);
  return guide ? guide->PermissibleAttributes(Ele) : std::string();
}

std::string TForm1::GetPermissibleElements(const gs::XmlDocument& Schema, const std::string& Ele) {
  const gs::SchemaGuide* guide = SchemaGuides.For(Schema);
  return guide ? guide->PermissibleElements(Ele) : std::string();
}
