// Small builders for designing windows in code: every control gets its
// objectName at birth, since the names are the keys of the settings store.
#pragma once

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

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
