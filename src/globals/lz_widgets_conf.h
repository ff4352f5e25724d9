// Per-control settings: turns a control's state into store lines and back.
// Keys are "<window objectName>.<control objectName>".
#pragma once

#include <QString>

class QObject;
class QWidget;
class QLineEdit;

// Check box / radio button: checked exactly when the value is "true".
// Edit field: its text. Combo box: "-text", then "-items" ("#,#" = CR LF).
// Filter combo box (TFilterComboBox): "-text" and its filter from "-items".
// Folder tree (TShellTreeView): the stored folder when it exists, else "/".
void GetConfKey_(QWidget* Window, QWidget* Control);
// Edit field with a default for a blank value.
void GetConfKey_(QWidget* Window, QLineEdit* Control, const QString& Default);
// The reverse of GetConfKey_; a combo box writes its items only WithItems
// (a filter combo box always writes its filter).
void SetConfKey_(QWidget* Window, QWidget* Control, bool Write, bool WithItems = false);
// List box items, one per line (the store writes the breaks as "#13" and
// "#10"); other objects: nothing.
void ReadConfVals(QWidget* Window, QObject* Object);
void WriteConfVals(QWidget* Window, QObject* Object, bool Write);
// Restores a window's bounds with defaults and screen corrections.
void ReadFormVals(QWidget* Window, int DefLeft, int DefTop, int DefWidth, int DefHeight);
// Writes left, top, width and height when the window has a name.
void WriteFormVals(QWidget* Window, bool Write);
