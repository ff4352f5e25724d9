// Builders shared by the files that design the editor window: menu items,
// group boxes and side texts, each named at birth.
#pragma once

#include <QString>

#include "lz_synedit.h"

class QAction;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QWidget;

namespace gs {

QAction* addItem(QMenu* menu, const char* name, const QString& caption);
void addSeparator(QMenu* menu, const char* name);
// A side text on page with its file field ("File ") above it.
TSynEdit* addSideText(QWidget* page, const char* textName, const char* fileName, QLineEdit*& fileEdit,
                      TSynHighlighter colouring);
// A group box on the form; its controls go on its own form (groupForm).
QGroupBox* addGroup(QFormLayout* form, const QString& caption);
QFormLayout* groupForm(QGroupBox* group);
QRadioButton* addRadio(QFormLayout* form, const char* name, const QString& caption);

}  // namespace gs
