/*
 * Builds the inspector window, a file-name line above a tab control with three text registers and
 * an image page, and routes a previewed file to one of them. The constructor builds every widget
 * first and only then clears the file labels; the destructor writes the form's values. PreviewLoad
 * turns away a file that exists but is not regular, then sends "jpg" to the image page, "xml" and
 * "tei" either through a stylesheet to the browser window or as text to register 1, and "txt",
 * "html", "htm" to the register its target names. Each register's Wellformed button checks that
 * pane's current text, not the file on disk.
 */
#include "unitpreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_synedit_xml.h"
#include "lz_widgets_conf.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "unitbrowser.h"

TfrPreview* frPreview = nullptr;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The parser's message with its place, as the "Wellformed" buttons and the
// styled preview report it.
std::string ParseErrorText(const std::string& Msg, int32_t Line, int32_t LinePos) {
  return Msg + ": line=" + std::to_string(Line) + "  pos=" + std::to_string(LinePos);
}

// A file that is missing or does not parse is named, with the parser's
// reason, rather than shown as an empty page.
bool CheckWellFormedFile(const std::string& FN) {
  if (!FileExists_(FN)) {
    MessBox(FN + " not found");
    return false;
  }
  const gs::XmlDocument doc = X_CreateDoc_FN(FN);
  if (X_IsLoaded(doc)) return true;
  // The parse error is read only after loading failed, so it describes this file.
  const gs::XmlParseError error = doc.parseError();
  MessBox(FN + " is not wellformed.\r\n" + ParseErrorText(error.reason, error.line, error.linepos));
  return false;
}

}  // namespace

// ---------------------------------------------------------------- image

TImage::TImage(QWidget* parent, const QString& name) : QWidget(parent) { setObjectName(name); }

bool TImage::LoadFromFile(const QString& path) {
  QPixmap picture;
  if (!picture.load(path)) return false;
  picture_ = picture;
  // Schedules a repaint so paintEvent draws the new picture at the widget's current size.
  update();
  return true;
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  // A 400x200 picture in a 300x300 widget scales to 300x150, and the next line centres it at
  // (0,75).
  const QSize size = picture_.size().scaled(this->size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(target, picture_);
}

// ---------------------------------------------------------------- window

TfrPreview::TfrPreview() : TForm("frPreview", "Inspector") {
  // BuildDesign must run first: FormCreate clears the labels through registers_, which holds null
  // pointers until the pages exist.
  BuildDesign();
  FormCreate();
}

TfrPreview::~TfrPreview() { FormDestroy(); }

TfrPreview::RegisterPage TfrPreview::BuildRegisterPage(int N) {
  const QString n = QString::number(N);
  // Value-initialised so every pointer starts null before it is set.
  RegisterPage r{};
  r.page = new QWidget;
  r.page->setObjectName("tsText" + n);
  PageControl1->addTab(r.page, "Text " + n);

  r.fileLabel = new QLabel("-");
  r.fileLabel->setObjectName("lbFN" + n);
  r.button = new QPushButton("Wellformed");
  r.button->setObjectName("Button" + n);
  r.pane = new TSynEdit(nullptr, "smPreview" + n);
  // Register 1 starts plain; ShowXmlText and LoadTextRegister switch its highlighting for each
  // file.
  r.pane->SetHighlighter(N == 1 ? TSynHighlighter::None : TSynHighlighter::Xml);
  r.bar = new TStatusBar(nullptr, "sb" + n);
  r.bar->SetPanelWidth(0, 50);

  auto* head = new QHBoxLayout;
  head->addWidget(r.fileLabel, 1);
  head->addWidget(r.button);
  auto* column = new QVBoxLayout(r.page);
  column->addLayout(head);
  column->addWidget(r.pane, 1);
  column->addWidget(r.bar);

  TSynEdit* pane = r.pane;
  // Captures the pane pointer, not r, which is a copy returned by value; the text is read at click
  // time.
  connect(r.button, &QPushButton::clicked, this, [this, pane] { CheckWellformedness(pane->Text()); });
  return r;
}

void TfrPreview::BuildDesign() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);

  auto* fileRow = new QHBoxLayout;
  edPreviewFN = new QLineEdit;
  edPreviewFN->setObjectName("edPreviewFN");
  fileRow->addWidget(new QLabel("FN "));
  fileRow->addWidget(edPreviewFN, 1);
  column->addLayout(fileRow);

  PageControl1 = new QTabWidget;
  PageControl1->setObjectName("PageControl1");
  column->addWidget(PageControl1, 1);
  // Slot 0 of registers_ stays empty so that indices match the register names 1 to 3.
  for (int n = 1; n <= KRegisters; ++n) registers_[n] = BuildRegisterPage(n);

  tsImage = new QWidget;
  tsImage->setObjectName("tsImage");
  PageControl1->addTab(tsImage, "Image");
  Image1 = new TImage(nullptr, "Image1");
  (new QVBoxLayout(tsImage))->addWidget(Image1);
  setCentralWidget(central);

  // These aliases name registers 1 to 3 one by one, so changing KRegisters also needs changes
  // here.
  tsText1 = registers_[1].page;
  tsText2 = registers_[2].page;
  tsText3 = registers_[3].page;
  smPreview1 = registers_[1].pane;
  smPreview2 = registers_[2].pane;
  smPreview3 = registers_[3].pane;
  lbFN1 = registers_[1].fileLabel;
  lbFN2 = registers_[2].fileLabel;
  lbFN3 = registers_[3].fileLabel;
  Button1 = registers_[1].button;
  Button2 = registers_[2].button;
  Button3 = registers_[3].button;
  sb1 = registers_[1].bar;
  sb2 = registers_[2].bar;
  sb3 = registers_[3].bar;
}

void TfrPreview::FormCreate() { InitFileNames(); }

void TfrPreview::FormDestroy() { WriteFormVals(this, false); }

void TfrPreview::InitFileNames() {
  for (int n = 1; n <= KRegisters; ++n) registers_[n].fileLabel->clear();
}

int TfrPreview::RegisterNumber(const std::string& Name) {
  // "  {TXT2} " becomes "{txt2}", which matches n = 2 in the loop.
  const QString name = q(Name).trimmed().toLower();
  for (int n = 1; n <= KRegisters; ++n) {
    const QString plain = "txt" + QString::number(n);
    if (name == plain || name == "{" + plain + "}") return n;
  }
  return 0;
}

TSynEdit* TfrPreview::Register(int N) const { return N >= 1 && N <= KRegisters ? registers_[N].pane : nullptr; }

void TfrPreview::PreviewLoad(const std::string& FN_, const std::string& Style_, const std::string& Target_,
                             int32_t Line_) {
  InitFileNames();
  // A pipe or a device would hold the window until something writes to it.
  if (FileExists_(FN_) && !gs::IsRegularFile(FN_)) {
    MessBox(NotARegularFileMessage(FN_));
    return;
  }
  if (HasExt(FN_, {"jpg"})) {
    ShowPicture(FN_);
  } else if (HasExt(FN_, {"xml", "tei"})) {
    if (FileExists_(Style_))
      ShowStyled(FN_, Style_);
    else
      ShowXmlText(FN_, Line_);
  } else if (HasExt(FN_, {"txt", "html", "htm"})) {
    LoadTextRegister(FN_, Target_);
  } else {
    MessBox("This file type is not supported");
  }
}

void TfrPreview::ShowPicture(const std::string& FN_) {
  if (PageControl1->currentWidget() != tsImage) PageControl1->setCurrentWidget(tsImage);
  // A missing file keeps the old picture on screen while its name still appears in the field.
  if (FileExists_(FN_)) Image1->LoadFromFile(q(FN_));
  edPreviewFN->setText(q(FN_));
}

void TfrPreview::ShowStyled(const std::string& FN_, const std::string& Style_) {
  // The stylesheet is checked only when the document parses, so at most one message appears.
  if (!CheckWellFormedFile(FN_) || !CheckWellFormedFile(Style_)) return;
  // Without a browser window nothing is shown, yet the file name is still set.
  if (frBrowser) {
    frBrowser->show();
    frBrowser->raise();
    // The document as it stands: blanks between inline elements show.
    const std::string html = X_Transform_Text(X_LoadDoc(FN_, true), X_LoadDoc(Style_, true));
    frBrowser->HTML2Browser(q(html), true);
  }
  edPreviewFN->setText(q(FN_));
}

void TfrPreview::ShowXmlText(const std::string& FN_, int32_t Line_) {
  // The file as it stands: its layout and the blanks between elements are
  // part of what the user looks at. A file that is not well-formed leaves
  // the register empty.
  if (!LoadWellFormedPaneFile(smPreview1, FN_)) smPreview1->SetText(std::string());
  edPreviewFN->setText(q(FN_));
  if (Line_ >= 0) {
    // Column 1 of line Line_, then the view scrolls so that line sits mid-pane.
    smPreview1->SetCaretXY(1, Line_);
    Syn_ScrollToMiddle(smPreview1);
  }
  smPreview1->SetHighlighter(TSynHighlighter::Xml);
}

void TfrPreview::LoadTextRegister(const std::string& FN_, const std::string& Target_) {
  // Register 1 turns to HTML highlighting before the target is resolved, so this also happens when
  // another register or no register is named.
  smPreview1->SetHighlighter(TSynHighlighter::Html);
  const int n = RegisterNumber(Target_);
  // An unknown target name loads nothing and shows no message.
  if (n == 0) return;
  RegisterPage& r = registers_[n];
  if (!r.pane->Lines().LoadFromFile(q(FN_))) {
    MessBox("Cannot open file \"" + FN_ + "\"");
    return;
  }
  PageControl1->setCurrentWidget(r.page);
  // Only register 1 records its file; labels 2 and 3 stay as InitFileNames left them.
  if (n == 1) {
    edPreviewFN->setText(q(FN_));
    lbFN1->setText(q(FN_));
  }
}

void TfrPreview::CheckWellformedness(const std::string& S) {
  std::string msg;
  // They stay 0 unless the parser fills them in for a failure.
  int32_t line = 0, linePos = 0;
  if (X_IsWellFormed(S, msg, line, linePos))
    MessBox("Wellformed");
  else
    MessBox(ParseErrorText(msg, line, linePos));
}
