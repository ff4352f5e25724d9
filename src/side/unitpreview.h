// The inspector: shows a file without opening an editor window (a picture,
// an XML document as text or transformed in the browser window, a text or
// HTML file) and holds the three text registers "txt1" to "txt3" that
// macros, previews and dictionary traces write into.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "lz_widgets_app.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TStatusBar;
class TSynEdit;

// A picture centred in the widget and stretched to it with its proportions
// kept.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr, const QString& name = QString());
  // False when the file holds no readable picture; the old one then stays.
  bool LoadFromFile(const QString& path);
  const QPixmap& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

class TfrPreview : public TForm {
  Q_OBJECT
 public:
  static constexpr int KRegisters = 3;

  TfrPreview();
  ~TfrPreview() override;
  void FormCreate();
  void FormDestroy();

  // Shows FN by its extension: "jpg" on the image page; "xml" transformed
  // by the stylesheet Style in the browser window when Style exists, else as
  // text in register 1 with the caret on line Line (from 1; below 0: none);
  // "txt", "html", "htm" in the register named by Target. Any other
  // extension is not supported.
  void PreviewLoad(const std::string& FN_, const std::string& Style_, const std::string& Target_, int32_t Line_);
  // Tells whether S is well-formed XML, with the parser's line and position
  // when it is not.
  void CheckWellformedness(const std::string& S);
  // Empties the three file labels.
  void InitFileNames();

  // 1..3 for "txt1".."txt3", also in braces, trimmed and in any case; 0 for
  // any other name.
  static int RegisterNumber(const std::string& Name);
  // The text pane of register N (1..3), nullptr for other numbers.
  TSynEdit* Register(int N) const;

  QTabWidget* PageControl1 = nullptr;
  QWidget* tsText1 = nullptr;
  QWidget* tsText2 = nullptr;
  QWidget* tsText3 = nullptr;
  QWidget* tsImage = nullptr;
  TSynEdit* smPreview1 = nullptr;
  TSynEdit* smPreview2 = nullptr;
  TSynEdit* smPreview3 = nullptr;
  QLabel* lbFN1 = nullptr;
  QLabel* lbFN2 = nullptr;
  QLabel* lbFN3 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  TStatusBar* sb1 = nullptr;
  TStatusBar* sb2 = nullptr;
  TStatusBar* sb3 = nullptr;
  QLineEdit* edPreviewFN = nullptr;
  TImage* Image1 = nullptr;

 private:
  struct RegisterPage {
    QWidget* page;
    TSynEdit* pane;
    QLabel* fileLabel;
    QPushButton* button;
    TStatusBar* bar;
  };
  void BuildDesign();
  RegisterPage BuildRegisterPage(int N);
  void ShowPicture(const std::string& FN_);
  void ShowStyled(const std::string& FN_, const std::string& Style_);
  void ShowXmlText(const std::string& FN_, int32_t Line_);
  void LoadTextRegister(const std::string& FN_, const std::string& Target_);

  std::array<RegisterPage, KRegisters + 1> registers_{};  // [1..3]
};

extern TfrPreview* frPreview;
