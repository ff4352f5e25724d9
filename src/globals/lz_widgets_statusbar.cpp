/*
 * Builds a status bar of QLabel panels kept in panels_ in the order they were added. Panel 0 also
 * carries the simple text, and SetSimpleText first adds it to an empty bar.
 */
#include "lz_widgets_statusbar.h"

TStatusBar::TStatusBar(QWidget* parent, const QString& name, int panelCount) : QStatusBar(parent) {
  setObjectName(name);
  setSizeGripEnabled(false);
  for (int i = 0; i < panelCount; ++i) AddPanel();
}

QLabel* TStatusBar::Panel(int i) const { return i >= 0 && i < panels_.size() ? panels_[i] : nullptr; }

QLabel* TStatusBar::AddPanel(int width) {
  auto* panel = new QLabel(this);
  panel->setTextFormat(Qt::PlainText);
  panel->setAutoFillBackground(true);
  // Panels are permanent widgets: status tips never cover them.
  addPermanentWidget(panel, width > 0 ? 0 : 1);
  panels_.push_back(panel);
  if (width > 0) SetPanelWidth(panels_.size() - 1, width);
  return panel;
}

void TStatusBar::SetPanelWidth(int i, int width) {
  if (QLabel* panel = Panel(i)) panel->setFixedWidth(width);
}

QString TStatusBar::SimpleText() const { return panels_.isEmpty() ? QString() : panels_.front()->text(); }

void TStatusBar::SetSimpleText(const QString& text) {
  if (panels_.isEmpty()) AddPanel();
  panels_.front()->setText(text);
}
