// The developer's test controls of the control window: hidden when the
// window is created, so a user never reaches them, and working as described
// once they are switched on. Each is a one-off run of a library routine.
#include <QApplication>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "control_hooks.h"
#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_graphics.h"
#include "lz_ling_ids.h"
#include "lz_ling_translit.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "unitmain.h"

using gs::named;

namespace {

// Edit1KeyUp paints Edit1's background with the first of these when the cursor stands inside an
// attribute value, and with the second otherwise.
constexpr TColor kInsideValue = 0x008000;   // green
constexpr TColor kOutsideValue = 0x0000FF;  // red (colour values keep red in the low byte)

// The reference dictionary's path from the settings store, or empty with a
// message when it names no existing file.
std::string referenceDictionary() {
  // The setting is read anew on each call. An empty or missing path still shows the message with
  // the path it got, and returns an empty string, which both callers take as no dictionary.
  const std::string path = GetConfVal(TForm1::KReferenceDictionaryKey);
  if (FileExists_(path)) return path;
  MessBox("No reference dictionary found: " + path);
  return {};
}

// The variant forms of a document as the survey compares them: "lemmaVariant"
// forms written as "variant" ones, line breaks and tabs removed.
void collectForms(const gs::XmlDocument& Doc, const char* Type, TStringList& Into, const TStringList* Known) {
  // Type goes into the XPath as it stands. Each match is compared by its whole serialised markup,
  // tags and attributes included, not by its text alone.
  for (const gs::XmlNode& form : Doc.selectNodes(std::string("//tei:form[@type=\"") + Type + "\"]")) {
    // Every occurrence of "lemmaVariant" becomes "variant", so <form type="lemmaVariant">x</form>
    // and <form type="variant">x</form> end as the same string and count as one form.
    std::string xml = R_("lemmaVariant", "variant", form.xml());
    for (const char* space : {"\r", "\n", "\t"}) xml = R_(space, "", xml);
    // With no Known list every form is taken; otherwise only the forms Known lacks, so the survey
    // keeps just the forms the reference dictionary does not have.
    if (Known == nullptr || Known->IndexOf(xml) < 0) Into.Add(xml);
  }
}

// A document that could not be made comes back null, without the namespace setting. Callers test
// it with X_IsLoaded before any query, and the setting lets collectForms' tei: prefix resolve.
gs::XmlDocument loadTei(const std::string& Path) {
  const gs::XmlDocument doc = X_CreateDoc_FN(Path);
  if (!doc.isNull()) doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  return doc;
}

}  // namespace

// Runs from BuildDesign after BuildWorkPages and BuildInfoPages, which make the tsExtract page it
// looks up by name and the tsDebug page and smProfile pane it uses.
void TForm1::BuildDeveloperControls() {
  // Extract page: the search over the reference dictionary's lines and the
  // variant-form survey.
  if (QWidget* extract = PageControl1->findChild<QWidget*>("tsExtract"); extract && extract->layout()) {
    // Edit2 and Button25 stay null when that page or its layout is missing, which is why the
    // connections below and HideDeveloperControls test them first.
    Edit2 = named(new QLineEdit("abcde fghij klmnop qrstu"), "Edit2");
    Button25 = named(new QPushButton("Variants"), "Button25");
    extract->layout()->addWidget(Edit2);
    extract->layout()->addWidget(Button25);
  }

  auto* debug = new QFormLayout(tsDebug);
  edTransTry = gs::addEdit(debug, "edTransTry", "Trans. try ");
  smDebug = new TSynEdit(nullptr, "smDebug");
  debug->addRow(smDebug);

  pmProfile = named(new QMenu(this), "pmProfile");
  pmProfile->addAction("Actualise data", this, [this] { ActualiseData1Click(); })->setObjectName("ActualiseData1");
  // The pane asks for its own context menu, so a right click opens pmProfile at the click point
  // turned into screen coordinates.
  smProfile->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(smProfile, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmProfile->popup(smProfile->mapToGlobal(at)); });

  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  if (Button25) connect(Button25, &QPushButton::clicked, this, [this] { Button25Click(); });
  gs::OnKeyDown(Edit1, [this](QKeyEvent* key) { Edit1KeyDown(key); });
  gs::OnKeyUp(Edit1, [this](QKeyEvent*) { Edit1KeyUp(); });
  if (Edit2) {
    gs::OnKeyDown(Edit2, [this](QKeyEvent* key) { Edit2KeyDown(key); });
    gs::OnKeyUp(Edit2, [this](QKeyEvent*) { Edit2KeyUp(); });
  }
  gs::OnKeyDown(edTransTry, [this](QKeyEvent* key) { edTransTryKeyDown(key); });
  smDebug->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState) { smDebugKeyDown(key); };
}

void TForm1::HideDeveloperControls() {
  // Null entries are skipped, since Edit2 and Button25 may never have been made. Edit1KeyUp shows
  // Label1 again on a key release in Edit1.
  for (QWidget* control : std::initializer_list<QWidget*>{Button3, Button25, Edit1, Edit2, Label1}) {
    if (control) control->hide();
  }
}

void TForm1::Button3Click() {
  // Splitting at single spaces and joining with nothing shows the sentence with every space
  // dropped, as "IchgeheheutemitallenmeinenFreunden,...".
  const QStringList pieces =
      QString("Ich gehe heute mit allen meinen Freunden, die in bern wohnen, in den schönen Zoo.").split(' ');
  MessBox(pieces.join(QString()));
}

void TForm1::Edit1KeyDown(QKeyEvent* Key) {
  if (Key->key() == Qt::Key_F2) {
    Key->accept();
    MessBox(RemoveDiacritics(Edit1->text()));
  } else if (Key->key() == Qt::Key_F3) {
    Key->accept();
    MessBox(S2CharVals(Edit1->text()));
  }
}

void TForm1::Edit1KeyUp() {
  Label1->show();
  std::string tag, ele, name, value;
  const bool inside = IsInAttributeValue_(Edit1->text().toStdString(), Edit1->cursorPosition(), tag, ele, name, value);
  QPalette palette = Edit1->palette();
  palette.setColor(QPalette::Base, ToQColor(inside ? kInsideValue : kOutsideValue));
  Edit1->setPalette(palette);
  Label1->setText(QString::fromStdString(name));
}

void TForm1::Edit2KeyDown(QKeyEvent* Key) {
  if (!gs::IsEnter(Key)) return;
  Key->accept();
  // The dictionary is loaded only at the first Enter. SlDict is kept even when it stayed empty
  // because no file was found, so a dictionary set afterwards is not read.
  if (!SlDict) {
    SlDict = std::make_unique<TStringList>();
    const std::string path = referenceDictionary();
    if (!path.empty()) SlDict->LoadFromFile(QString::fromStdString(path));
  }
  lbFileList2->clear();
  const std::string sought = Edit2->text().toStdString();
  for (int i = 0; i < SlDict->Count(); ++i) {
    // List 2 gets the indices of the matching lines, not the lines themselves: a match on the
    // dictionary's first line adds "0".
    if (StrHasStr((*SlDict)[i], sought)) lbFileList2->addItem(QString::number(i));
  }
  MessBox("done");
}

void TForm1::Edit2KeyUp() {
  SetText(sbShellListView->Panel(0), QString::fromStdString(TokenFromStrPos_(
                                         Edit2->text(), ".,;:?!\"'\u00B4`", Edit2->cursorPosition())));
}

void TForm1::edTransTryKeyDown(QKeyEvent* Key) {
  if (!gs::IsEnter(Key)) return;
  Key->accept();
  smDebug->Lines().Insert(0, Pers_Translit_2_Pers(edTransTry->text()));
}

void TForm1::smDebugKeyDown(uint16_t& Key) {
  if (Key != 112) return;  // F1
  Key = 0;
  const std::pair<const char*, int> values[] = {{"height: ", height()}, {"width: ", width()}, {"top: ", y()},
                                                {"left: ", x()}};
  for (const auto& [label, value] : values) smDebug->Lines().Insert(0, label + std::to_string(value));
}

void TForm1::ActualiseData1Click() { smProfile->SetText(GlobalConf ? GlobalConf->Text() : std::string()); }

void TForm1::Button25Click() {
  // Without a reference path the survey does not start. A reference that fails to load leaves
  // known empty, so every form in the files counts as new.
  const std::string reference = referenceDictionary();
  if (reference.empty()) return;
  TStringList known(true, TDuplicates::dupIgnore);
  const gs::XmlDocument referenceDoc = loadTei(reference);
  if (X_IsLoaded(referenceDoc)) {
    collectForms(referenceDoc, "variant", known, nullptr);
    collectForms(referenceDoc, "lemmaVariant", known, nullptr);
  }

  TStringList found(true, TDuplicates::dupIgnore);
  // Each time a file adds new forms, out7.xml is written again with all forms found so far, in one
  // r element whose n is that file's index. The last write therefore holds the whole list.
  const std::string outPath = MakeApplicationPath({"temp", "out7.xml"});
  for (int j = 0; j < lbFileList->count(); ++j) {
    // The count starts at 0, so for twelve files the first shows "0 of 12". sb3 shows how many
    // forms have been found so far, and processEvents lets both repaint.
    SetText(sb5->Panel(0), QString("%1 of %2").arg(j).arg(lbFileList->count()));
    SetText(sb3->Panel(0), QString::number(found.Count()));
    QCoreApplication::processEvents();
    const gs::XmlDocument doc = loadTei(lbFileList->item(j)->text().toStdString());
    if (!X_IsLoaded(doc)) continue;
    const int before = found.Count();
    collectForms(doc, "lemmaVariant", found, &known);
    collectForms(doc, "variant", found, &known);
    if (found.Count() > before)
      X_SaveDoc("<r n=\"" + std::to_string(j) + "\">" + found.Text() + "</r>", outPath, KDontShowMessage);
  }
  gs::setClipboardText(found.WideText());
  MessBox("is in clpbd");
}
