// The status bar of the program's windows: a row of text panels, each a
// QLabel addressed by its index, so SetText(Panel(i), ...) fills it.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QVector>

class TStatusBar : public QStatusBar {
  Q_OBJECT
  // The first panel's text (a bar with one panel shows just that).
  Q_PROPERTY(QString text READ SimpleText WRITE SetSimpleText)

 public:
  explicit TStatusBar(QWidget* parent = nullptr, const QString& name = QString(), int panelCount = 1);

  int PanelCount() const { return panels_.size(); }
  // Panel i, or nullptr when there is none (SetText ignores nullptr).
  QLabel* Panel(int i) const;
  // Adds a panel of the given width in pixels (0: it takes the free room).
  QLabel* AddPanel(int width = 0);
  void SetPanelWidth(int i, int width);

  QString SimpleText() const;
  void SetSimpleText(const QString& text);

 private:
  QVector<QLabel*> panels_;
};
