// Small builders for designing windows in code: every control gets its
// objectName at birth, since the names are the keys of the settings store.
#pragma once

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gs {

template <typename Widget>
Widget* named(Widget* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

inline QWidget* addPage(QTabWidget* tabs, const char* name, const QString& caption) {
  auto* page = named(new QWidget, name);
  tabs->addTab(page, caption);
  return page;
}

// The content of a page that scrolls where the page is smaller than it: a
// scroll area fills the page, and its content widget gets the page's layout.
inline QWidget* scrollingContent(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  auto* area = new QScrollArea;
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  auto* content = new QWidget;
  area->setWidget(content);
  column->addWidget(area);
  return content;
}

inline QFormLayout* formOn(QWidget* page) {
  auto* form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  return form;
}

inline QPushButton* addButton(QHBoxLayout* row, const char* name, const QString& caption) {
  auto* button = named(new QPushButton(caption), name);
  row->addWidget(button);
  return button;
}

inline QLineEdit* addEdit(QFormLayout* form, const char* name, const QString& label) {
  auto* edit = named(new QLineEdit, name);
  form->addRow(label, edit);
  return edit;
}

inline QCheckBox* addCheck(QFormLayout* form, const char* name, const QString& caption) {
  auto* box = named(new QCheckBox(caption), name);
  form->addRow(box);
  return box;
}

}  // namespace gs
