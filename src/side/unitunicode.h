// The Unicode chart: one block at a time, 128 code points a page in a grid
// of 8 columns by 16 rows (a column holds 16 consecutive code points), a
// large preview of the chosen character with its numeric reference forms,
// copies to the clipboard, and inserts into the editor page that opened it
// or into the control window's translation-key table.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lz_widgets_app.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TStatusBar;

class TfrUnicode : public TForm {
  Q_OBJECT
 public:
  struct TBlock {
    const char* Name;
    char32_t First, Last;
  };
  static constexpr int KColumns = 8, KRows = 16, KPageSize = KColumns * KRows;
  // The highest page start: its page ends with U+10FFFF.
  static constexpr int32_t KLastPageStart = 0x10FF80;

  TfrUnicode();
  ~TfrUnicode() override;
  void FormCreate();
  void FormDestroy();
  // The set-up of the first showing: the first block, the cell of "A".
  void FormShow();

  // The blocks the chart lists, in the order of the Unicode block file.
  static std::span<const TBlock> Blocks();
  // When S names a block exactly (letter case counts), Low and High become
  // its first and last code point in decimal; otherwise they stay.
  static void GetRange(const std::string& S, std::string& Low, std::string& High);
  // The block whose first code point is Offset; empty for any other value.
  static std::string BlockFromOffset(int32_t Offset);
  // Why the chart neither inserts nor copies Cp (a surrogate half, which
  // UTF-8 cannot hold alone, or a character XML forbids); empty when it may.
  static std::string RefusalOf(int64_t Cp);
  // The three reference forms of a code point: "\u41;", "&#x41;", "&#65;".
  static std::string JavaStyle(int64_t Cp);
  static std::string HexForm(int64_t Cp);
  static std::string DecForm(int64_t Cp);

  // Fills the grid with the page that starts at Offset.
  void DrawGrid(int32_t Offset);
  // The page start: the decimal number in panel 0 of sb1.
  int32_t PageStart() const;
  // The code point of a cell of the page shown.
  int64_t CellCodePoint(int Row, int Column) const;

  void lbBlocksClick();
  // "-" and "+".
  void Button1Click();
  void Button2Click();
  // A cell chosen (by the mouse or the keys): preview and forms.
  void sg1Click();
  // Enter: into the recorded editor page. Ctrl+I: into the key table.
  void InsertIntoEditor();
  void InsertIntoKeyTable();
  void MenuItem1Click();
  void MenuItem2Click();
  void MenuItem3Click();
  void MenuItem4Click();
  void FontChange();

  QFrame* Panel2 = nullptr;
  QLabel* Panel4 = nullptr;
  TStatusBar* sbJavaStyle = nullptr;
  TStatusBar* sbHexVal = nullptr;
  TStatusBar* sbDecVal = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* tsBlocks = nullptr;
  QWidget* tsConfig = nullptr;
  QListWidget* lbBlocks = nullptr;
  TStatusBar* sb1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cbFonts = nullptr;
  QLineEdit* edFontSize = nullptr;
  QTableWidget* sg1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* MenuItem1 = nullptr;
  QAction* MenuItem2 = nullptr;
  QAction* MenuItem3 = nullptr;
  QAction* MenuItem4 = nullptr;
  QAction* MenuItem5 = nullptr;

  bool IsFirstShow = false;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildDesign();
  QWidget* BuildPreview();
  QWidget* BuildPages();
  // Shows a new page start: panel 0, the block starting there, the grid.
  void GoToPage(int32_t Start);
  // Puts Text on the clipboard unless Cp is refused (then says why).
  void CopyFor(int64_t Cp, const QString& Text);
  int64_t CurrentCellCodePoint() const;

  // The code point last chosen in the grid; -1 before the first choice.
  int64_t chosen_ = -1;
};

extern TfrUnicode* frUnicode;
