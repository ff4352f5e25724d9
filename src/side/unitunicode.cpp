/*
 * Builds and drives the Unicode chart window: a block list, a grid showing one 128-code-point
 * page, a large preview with three reference forms, and a status bar whose panel 0 holds the page
 * start as decimal text. Choosing a block or pressing "-" or "+" writes that start into panel 0
 * and redraws the grid. PageStart reads the start back, so every cell-to-code-point conversion
 * depends on panel 0 being set first. Choosing a cell stores its code point in chosen_ and fills
 * the preview and the forms. The copy, editor-insert and key-table-insert paths use that code
 * point, each first asking RefusalOf whether it may leave the chart. FormCreate loads the font
 * family and size from the configuration and FormDestroy saves them back.
 */
#include "unitunicode.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_conf.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "unitmain.h"

TfrUnicode* frUnicode = nullptr;

namespace {

// Filled at compile time from the included table; Blocks, GetRange and BlockFromOffset all scan it
// in order, and lbBlocks gets one row per entry in the same order.
constexpr TfrUnicode::TBlock kBlocks[] = {
#include "unicode_blocks.inc"
};

// The highest Unicode code point; the last page, starting at KLastPageStart, ends exactly here,
// and characterOf blanks anything above it.
constexpr int64_t kLastCodePoint = 0x10FFFF;

QString q(const std::string& s) { return QString::fromStdString(s); }

// Uppercase hex without zero padding, e.g. 65 gives "41" and 0x1F600 gives "1F600"; RefusalOf pads
// to four digits instead.
std::string hexDigits(int64_t cp) { return QString::number(cp, 16).toUpper().toStdString(); }

// The character of a code point as the grid and the preview show it; empty
// for what the chart refuses and for numbers beyond Unicode.
QString characterOf(int64_t cp) {
  // Negative numbers, numbers above U+10FFFF and refused code points (surrogate halves,
  // XML-forbidden controls, U+FFFE, U+FFFF) give an empty string, so their cells stay blank and
  // the preview shows nothing.
  if (cp < 0 || cp > kLastCodePoint || StrExists(TfrUnicode::RefusalOf(cp))) return QString();
  const char32_t c = static_cast<char32_t>(cp);
  // fromUcs4 takes a UTF-32 value; a code point above U+FFFF becomes two UTF-16 units in the
  // QString.
  return QString::fromUcs4(&c, 1);
}

QFont pixelFont(const QString& family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

// A one-panel bar with centred text and a hand cursor; a left-button release on its panel copies
// the text there (see eventFilter).
TStatusBar* formBar(const char* name) {
  auto* bar = new TStatusBar(nullptr, name);
  bar->Panel(0)->setAlignment(Qt::AlignCenter);
  bar->Panel(0)->setCursor(Qt::PointingHandCursor);
  return bar;
}

}  // namespace

// The widgets must exist before FormCreate reads the stored font into cbFonts and edFontSize and
// applies it.
TfrUnicode::TfrUnicode() : TForm("frUnicode", "Unicode charts") {
  BuildDesign();
  FormCreate();
}

// The destructor body runs before the child widgets are deleted by the QObject base, so
// FormDestroy can still read their values.
TfrUnicode::~TfrUnicode() { FormDestroy(); }

std::span<const TfrUnicode::TBlock> TfrUnicode::Blocks() { return kBlocks; }

// ---------------------------------------------------------------- design

QWidget* TfrUnicode::BuildPreview() {
  Panel2 = gs::named(new QFrame, "Panel2");
  Panel2->setFrameShape(QFrame::StyledPanel);
  auto* column = new QVBoxLayout(Panel2);
  Panel4 = gs::named(new QLabel, "Panel4");
  Panel4->setFont(pixelFont("Segoe UI", 96));
  Panel4->setAlignment(Qt::AlignCenter);
  Panel4->setMinimumSize(130, 130);
  Panel4->setTextFormat(Qt::PlainText);
  Panel4->setCursor(Qt::PointingHandCursor);
  column->addWidget(Panel4, 1);
  sbJavaStyle = formBar("sbJavaStyle");
  sbHexVal = formBar("sbHexVal");
  sbDecVal = formBar("sbDecVal");
  for (TStatusBar* bar : {sbJavaStyle, sbHexVal, sbDecVal}) {
    column->addWidget(bar);
    // The filter sits on panel 0 of each bar, not on the bar, so eventFilter compares watched
    // against Panel(0).
    bar->Panel(0)->installEventFilter(this);
  }
  // A left-button release on the preview copies the shown character through MenuItem1Click.
  Panel4->installEventFilter(this);
  return Panel2;
}

QWidget* TfrUnicode::BuildPages() {
  PageControl1 = gs::named(new QTabWidget, "PageControl1");
  tsBlocks = gs::addPage(PageControl1, "tsBlocks", "Blocks");
  lbBlocks = gs::named(new QListWidget, "lbBlocks");
  // Each row's text is the block name, which lbBlocksClick hands back to GetRange as an
  // exact-match key.
  for (const TBlock& block : Blocks()) lbBlocks->addItem(QString::fromUtf8(block.Name));
  (new QVBoxLayout(tsBlocks))->addWidget(lbBlocks);

  tsConfig = gs::addPage(PageControl1, "tsConfig", "Config");
  QFormLayout* form = gs::formOn(tsConfig);
  cbFonts = gs::named(new QComboBox, "cbFonts");
  cbFonts->setEditable(true);
  form->addRow("Font ", cbFonts);
  edFontSize = gs::addEdit(form, "edFontSize", "Font size ");
  return PageControl1;
}

void TfrUnicode::BuildDesign() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);

  auto* pageRow = new QHBoxLayout;
  Button1 = gs::addButton(pageRow, "Button1", "-");
  Label1 = gs::named(new QLabel("128"), "Label1");
  pageRow->addWidget(Label1);
  Button2 = gs::addButton(pageRow, "Button2", "+");
  pageRow->addStretch();

  // Cell (r, c) shows page start + 16 * c + r, so each column holds a run of 16 consecutive code
  // points.
  sg1 = gs::named(new QTableWidget(KRows, KColumns), "sg1");
  sg1->horizontalHeader()->hide();
  sg1->verticalHeader()->hide();
  // Every cell shows: the columns share the width, the rows the height.
  sg1->horizontalHeader()->setMinimumSectionSize(28);
  sg1->verticalHeader()->setMinimumSectionSize(20);
  sg1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  sg1->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  sg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sg1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With 8 columns and 16 rows this is at least 292 by 388 pixels, enough for the minimum section
  // sizes set above.
  sg1->setMinimumSize(KColumns * 36 + 4, KRows * 24 + 4);
  sg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sg1->setSelectionMode(QAbstractItemView::SingleSelection);
  sg1->setFont(pixelFont("Segoe UI", 19));
  // The chosen cell in the colour the chart always had (light blue).
  QPalette palette = sg1->palette();
  palette.setColor(QPalette::Highlight, QColor(0xA6, 0xCA, 0xF0));
  palette.setColor(QPalette::HighlightedText, Qt::black);
  sg1->setPalette(palette);
  for (int r = 0; r < KRows; ++r)
    for (int c = 0; c < KColumns; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      // Selectable but not editable; together with NoEditTriggers no cell text can be changed by
      // the user.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      sg1->setItem(r, c, item);
    }
  sg1->installEventFilter(this);

  PopupMenu1 = gs::named(new QMenu(this), "PopupMenu1");
  // Binds each action to a member function and names it, so the action can be looked up by object
  // name.
  auto addItem = [this](const char* name, const QString& caption, void (TfrUnicode::*handler)()) {
    QAction* action = PopupMenu1->addAction(caption, this, handler);
    action->setObjectName(name);
    return action;
  };
  MenuItem1 = addItem("MenuItem1", "Character to clipboard", &TfrUnicode::MenuItem1Click);
  MenuItem2 = addItem("MenuItem2", "Dec. to clipboard", &TfrUnicode::MenuItem2Click);
  MenuItem3 = addItem("MenuItem3", "Hex. to clipboard", &TfrUnicode::MenuItem3Click);
  MenuItem4 = addItem("MenuItem4", "Java-style to clipboard", &TfrUnicode::MenuItem4Click);
  MenuItem5 = addItem("MenuItem5", "Insert into keytable (CTRL+I)", &TfrUnicode::InsertIntoKeyTable);
  sg1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(sg1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(sg1->viewport()->mapToGlobal(at)); });

  auto* gridColumn = new QWidget;
  auto* gridLayout = new QVBoxLayout(gridColumn);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->addLayout(pageRow);
  gridLayout->addWidget(sg1, 1);

  auto* side = new QSplitter(Qt::Vertical);
  side->addWidget(BuildPreview());
  side->addWidget(BuildPages());
  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(gridColumn);
  split->addWidget(side);
  // The grid column takes three parts of any extra width and the preview column one part.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  column->addWidget(split, 1);

  // Two panels: panel 0 holds the decimal page start read by PageStart; panel 1 shows the block
  // range or the chosen cell's position.
  sb1 = new TStatusBar(nullptr, "sb1", 2);
  sb1->SetPanelWidth(0, 100);
  column->addWidget(sb1);
  setCentralWidget(central);

  connect(Button1, &QPushButton::clicked, this, &TfrUnicode::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfrUnicode::Button2Click);
  // currentRowChanged also reports -1 when no row is current; the guard skips that. GoToPage
  // blocks this signal while it moves the row.
  connect(lbBlocks, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) lbBlocksClick();
  });
  // currentCellChanged covers keyboard moves; cellClicked covers a click on the cell that is
  // already current, which fires no change.
  connect(sg1, &QTableWidget::currentCellChanged, this, [this] { sg1Click(); });
  connect(sg1, &QTableWidget::cellClicked, this, [this] { sg1Click(); });
  connect(cbFonts, &QComboBox::currentTextChanged, this, &TfrUnicode::FontChange);
  // Every keystroke in the size field reapplies the font.
  connect(edFontSize, &QLineEdit::textChanged, this, &TfrUnicode::FontChange);
}

// ---------------------------------------------------------------- life cycle

void TfrUnicode::FormCreate() {
  // Stays false until FormShow has done its one-time set-up.
  IsFirstShow = false;
  GetConfKey_(this, cbFonts);
  // The stored text is read before the list is refilled, because clear() would drop it.
  const QString font = cbFonts->currentText();
  {
    // Keeps clear, addItems and setCurrentText from firing currentTextChanged and so FontChange
    // several times; one FontChange runs at the end, once the size is also known.
    const QSignalBlocker quiet(cbFonts);
    cbFonts->clear();
    cbFonts->addItems(QFontDatabase::families());
    cbFonts->setCurrentText(font);
  }
  // "14" is the size used when none is stored.
  GetConfKey_(this, edFontSize, "14");
  FontChange();
}

void TfrUnicode::FormDestroy() {
  WriteFormVals(this, false);
  SetConfKey_(this, cbFonts, false);
  SetConfKey_(this, edFontSize, false);
}

void TfrUnicode::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  FormShow();
}

void TfrUnicode::FormShow() {
  // Only the first showing sets the block and cell; later showings keep where the user left off.
  if (IsFirstShow) return;
  IsFirstShow = true;
  // Fires currentRowChanged, so lbBlocksClick sets panel 0 and draws the grid before the cell
  // below is chosen and sg1Click reads PageStart.
  lbBlocks->setCurrentRow(0);
  // When the first block starts at 0, cell (1, 4) is 0 + 16 * 4 + 1 = 65; the change fires
  // sg1Click.
  sg1->setCurrentCell(1, 4);
}

// ---------------------------------------------------------------- blocks

void TfrUnicode::GetRange(const std::string& S, std::string& Low, std::string& High) {
  // The first block with an equal name wins; without a match Low and High are left untouched, so
  // callers pass empty strings and test for empty, as lbBlocksClick does.
  for (const TBlock& block : Blocks()) {
    if (S != block.Name) continue;
    Low = Int2Str(block.First);
    High = Int2Str(block.Last);
    return;
  }
}

std::string TfrUnicode::BlockFromOffset(int32_t Offset) {
  for (const TBlock& block : Blocks())
    if (static_cast<int64_t>(block.First) == Offset) return block.Name;
  return std::string();
}

std::string TfrUnicode::RefusalOf(int64_t Cp) {
  // Padded to at least four uppercase digits, e.g. 0x1F gives "U+001F".
  const std::string name = "U+" + QString("%1").arg(Cp, 4, 16, QChar('0')).toUpper().toStdString();
  if (Cp >= 0xD800 && Cp <= 0xDFFF) return name + " is half of a surrogate pair: UTF-8 cannot hold it alone.";
  // Code points below 0x20 except tab, line feed and carriage return; a negative Cp also lands
  // here, so callers test Cp < 0 first.
  const bool control = Cp < 0x20 && Cp != 0x09 && Cp != 0x0A && Cp != 0x0D;
  if (control || Cp == 0xFFFE || Cp == 0xFFFF) return name + " is not allowed in XML.";
  return std::string();
}

std::string TfrUnicode::JavaStyle(int64_t Cp) { return "\\u" + hexDigits(Cp) + ";"; }
std::string TfrUnicode::HexForm(int64_t Cp) { return "&#x" + hexDigits(Cp) + ";"; }
std::string TfrUnicode::DecForm(int64_t Cp) { return "&#" + Int2Str(Cp) + ";"; }

int32_t TfrUnicode::PageStart() const {
  const int64_t start = STI(sb1->Panel(0)->text());
  // A negative parse result is clamped to page start 0.
  return start < 0 ? 0 : static_cast<int32_t>(start);
}

int64_t TfrUnicode::CellCodePoint(int Row, int Column) const {
  // Page start 128, row 3, column 2: 128 + 16 * 2 + 3 = 163.
  return static_cast<int64_t>(PageStart()) + KRows * Column + Row;
}

int64_t TfrUnicode::CurrentCellCodePoint() const {
  // -1 when no cell is current; CopyFor ignores negative code points.
  if (sg1->currentRow() < 0 || sg1->currentColumn() < 0) return -1;
  return CellCodePoint(sg1->currentRow(), sg1->currentColumn());
}

void TfrUnicode::DrawGrid(int32_t Offset) {
  for (int c = 0; c < KColumns; ++c)
    for (int r = 0; r < KRows; ++r) sg1->item(r, c)->setText(characterOf(static_cast<int64_t>(Offset) + KRows * c + r));
}

void TfrUnicode::lbBlocksClick() {
  QListWidgetItem* item = lbBlocks->currentItem();
  if (!item) return;
  std::string low, high;
  GetRange(item->text().toStdString(), low, high);
  // An empty low means the name matched no block; the page, panels and grid stay as they were.
  if (low.empty()) return;
  // Panel 0 must hold the new start before any cell lookup, because PageStart reads it from there.
  SetText(sb1->Panel(0), q(low));
  SetText(sb1->Panel(1), q(low + " " + high));
  // The page starts at the block's first code point, which need not be a multiple of 128.
  DrawGrid(static_cast<int32_t>(STI(low)));
}

void TfrUnicode::GoToPage(int32_t Start) {
  SetText(sb1->Panel(0), QString::number(Start));
  const std::string block = BlockFromOffset(Start);
  {
    // Without the blocker, setCurrentRow would fire lbBlocksClick and reset the page to the start
    // of the found block.
    const QSignalBlocker quiet(lbBlocks);
    const int row = block.empty() ? -1 : FindInLB(block, lbBlocks);
    lbBlocks->setCurrentRow(row);
    // When no block starts at this page, no row is current and nothing is selected.
    if (row < 0) lbBlocks->clearSelection();
  }
  DrawGrid(Start);
}

void TfrUnicode::Button1Click() {
  const int32_t start = PageStart();
  // Moves back only when a full page fits: start 200 goes to 72, but a start of 80 stays.
  if (start > 127) GoToPage(start - KPageSize);
}

void TfrUnicode::Button2Click() {
  const int32_t start = PageStart();
  // Start 1113900 would pass 1113984 (0x10FF80) after +128 (1114028), so it does not move.
  if (start + KPageSize <= KLastPageStart) GoToPage(start + KPageSize);
}

// ---------------------------------------------------------------- cells

void TfrUnicode::sg1Click() {
  const int row = sg1->currentRow(), column = sg1->currentColumn();
  if (row < 0 || column < 0) return;
  // Column-major index on the page: row 1, column 4 gives 65.
  const int i = KRows * column + row;
  // Stored here for the preview and bar copies and the inserts; MenuItem2Click to MenuItem4Click
  // recompute the code point from the current cell.
  chosen_ = static_cast<int64_t>(PageStart()) + i;
  // Replaces the block range in panel 1 with "row:column    >index".
  SetText(sb1->Panel(1), QString("%1:%2    >%3").arg(row).arg(column).arg(i));
  // A refused code point leaves the preview empty while the three forms below are still filled.
  Panel4->setText(characterOf(chosen_));
  SetText(sbJavaStyle->Panel(0), q(JavaStyle(chosen_)));
  SetText(sbHexVal->Panel(0), q(HexForm(chosen_)));
  SetText(sbDecVal->Panel(0), q(DecForm(chosen_)));
}

void TfrUnicode::CopyFor(int64_t Cp, const QString& Text) {
  // Negative means no cell was chosen: nothing is copied and no message shows.
  if (Cp < 0) return;
  // A refused code point gets its reason shown and leaves the clipboard as it was.
  if (const std::string refusal = RefusalOf(Cp); StrExists(refusal)) {
    MessBox(refusal);
    return;
  }
  gs::setClipboardText(Text);
}

void TfrUnicode::MenuItem1Click() { CopyFor(chosen_, Panel4->text()); }

void TfrUnicode::MenuItem2Click() {
  // This agrees with chosen_ because sg1Click runs on every change of the current cell.
  const int64_t cp = CurrentCellCodePoint();
  CopyFor(cp, q(DecForm(cp)));
}

void TfrUnicode::MenuItem3Click() {
  const int64_t cp = CurrentCellCodePoint();
  CopyFor(cp, q(HexForm(cp)));
}

void TfrUnicode::MenuItem4Click() {
  const int64_t cp = CurrentCellCodePoint();
  CopyFor(cp, q(JavaStyle(cp)));
}

void TfrUnicode::InsertIntoEditor() {
  // Only a chosen, refused code point stops here; before any choice the insert goes on with the
  // preview's text.
  if (const std::string refusal = RefusalOf(chosen_); chosen_ >= 0 && StrExists(refusal)) {
    MessBox(refusal);
    return;
  }
  // The chart hides before the editor check, so it is gone even when "No editor found" is shown.
  hide();
  TForm* editor = Form1 ? Form1->LastEditorForm.data() : nullptr;
  if (!editor) {
    MessBox("No editor found");
    return;
  }
  editor->show();
  editor->raise();
  editor->activateWindow();
  // Without a recorded editor page the editor window is only shown and raised.
  if (TSynEdit* page = Form1->LastSynEdit) {
    page->SetWideSelText(Panel4->text());
    page->setFocus();
  }
}

void TfrUnicode::InsertIntoKeyTable() {
  if (const std::string refusal = RefusalOf(chosen_); chosen_ >= 0 && StrExists(refusal)) {
    MessBox(refusal);
    return;
  }
  // Each insert is followed by CR LF; nothing happens when Form1 is null.
  if (Form1) Form1->smTranslationKeys->SetWideSelText(Panel4->text() + "\r\n");
}

void TfrUnicode::FontChange() {
  const QString family = cbFonts->currentText().trimmed();
  // Only sizes 1 to 999 are applied; "0" or unparsable text keeps the grid's current size.
  const int64_t size = STI(edFontSize->text().trimmed());
  QFont grid = sg1->font();
  if (!family.isEmpty()) grid.setFamily(family);
  // Point size on the grid only; the preview keeps its 96-pixel size and takes the family alone.
  if (size > 0 && size < 1000) grid.setPointSize(static_cast<int>(size));
  sg1->setFont(grid);
  // An empty family leaves both fonts' families unchanged.
  if (!family.isEmpty()) {
    QFont preview = Panel4->font();
    preview.setFamily(family);
    Panel4->setFont(preview);
  }
}

bool TfrUnicode::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sg1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Return and the keypad Enter both insert into the editor.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      InsertIntoEditor();
      return true;
    }
    if (key->key() == Qt::Key_I && key->modifiers() == Qt::ControlModifier) {
      InsertIntoKeyTable();
      return true;
    }
  }
  // Acts on the release of the left button, for the preview and for panel 0 of each form bar.
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == Panel4) {
      MenuItem1Click();
      return true;
    }
    for (TStatusBar* bar : {sbJavaStyle, sbHexVal, sbDecVal}) {
      if (watched != bar->Panel(0)) continue;
      // Copies the text shown on that bar, e.g. "&#x41;" from sbHexVal, after the same refusal
      // check as the menu.
      CopyFor(chosen_, bar->Panel(0)->text());
      return true;
    }
  }
  // Every other event goes on to the base form's filter.
  return TForm::eventFilter(watched, event);
}
