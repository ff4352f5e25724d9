/*
 * Copies the state of a window's controls and the window's bounds between the widgets and the
 * settings store. Each value sits under a key built from the window's and the control's
 * objectName. GetConfKey_ and ReadConfVals fill controls from the store; SetConfKey_ and
 * WriteConfVals write their state back. ReadFormVals and WriteFormVals do the same for position
 * and size. Every function returns at once for a null window or control, and the branch taken
 * depends on the control's class, so the read and write sides must test the kinds in the same
 * order for a value to round-trip.
 */
#include "lz_widgets_conf.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"

namespace {

// Example: window "Main", control "edPath" and suffix "-text" give "Main.edPath-text". A control
// with an empty objectName gets "Main." plus the suffix, a key it shares with every other unnamed
// control of that window.
std::string keyOf(const QWidget* window, const QObject* control, const char* suffix = "") {
  return (window->objectName() + "." + control->objectName()).toStdString() + suffix;
}

QString confString(const std::string& key) { return QString::fromStdString(GetConfVal(key)); }

// Write is passed on to SetConfVal unchanged; text crosses into the store as UTF-8 through
// std::string.
void setConf(const std::string& key, const QString& value, bool write) {
  SetConfVal(key, value.toStdString(), write);
}

// "a#,#b#,#" -> the lines a and b.
QStringList decodeItems(const QString& value) {
  // Example: "a#,#b#,#" becomes "a\r\nb\r\n", trimming drops the final break, and the lines are a
  // and b.
  QString text = value;
  text.replace("#,#", "\r\n");
  TStringList lines;
  lines.SetText(text.trimmed().toStdString());
  QStringList items;
  for (int i = 0; i < lines.Count(); ++i) items << QString::fromStdString(lines[i]);
  return items;
}

QString encodeItems(const QStringList& items) {
  QString text;
  for (const QString& item : items) text += item + "\r\n";
  // Every item, the last included, ends in a break before the swap, so ["a","b"] gives "a#,#b#,#",
  // the form decodeItems reads.
  return text.replace("\r\n", "#,#");
}

QStringList comboItems(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

}  // namespace

void GetConfKey_(QWidget* Window, QWidget* Control) {
  if (!Window || !Control) return;
  // The tree and filter kinds are matched by class name with inherits() and tested before the
  // QComboBox cast. A filter combo box is also cast to QComboBox here, so without this order it
  // would take the plain combo branch.
  if (Control->inherits("TShellTreeView")) {
    const QString folder = confString(keyOf(Window, Control));
    // A blank stored folder, or one that no longer exists, falls back to the file system root.
    Control->setProperty("path", !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::rootPath());
  } else if (Control->inherits("TFilterComboBox")) {
    auto* combo = static_cast<QComboBox*>(Control);
    combo->setCurrentText(confString(keyOf(Window, Control, "-text")));
    QString filter = confString(keyOf(Window, Control, "-items"));
    // The filter keeps its items as CR LF text in a property, not as combo entries, so only the
    // marker swap is needed.
    Control->setProperty("filter", filter.replace("#,#", "\r\n").trimmed());
  } else if (auto* combo = qobject_cast<QComboBox*>(Control)) {
    combo->setCurrentText(confString(keyOf(Window, Control, "-text")));
    // The text as the combo shows it after setCurrentText is saved here, because clear() below
    // empties it; it is then set again once the stored items are in place.
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(decodeItems(confString(keyOf(Window, Control, "-items"))));
    combo->setCurrentText(shown);
  } else if (auto* button = qobject_cast<QAbstractButton*>(Control)) {
    // Only the exact value "true" checks the button; any other value unchecks it.
    button->setChecked(confString(keyOf(Window, Control)) == "true");
  } else if (auto* edit = qobject_cast<QLineEdit*>(Control)) {
    edit->setText(confString(keyOf(Window, Control)));
  }
}

void GetConfKey_(QWidget* Window, QLineEdit* Control, const QString& Default) {
  if (!Window || !Control) return;
  Control->setText(confString(keyOf(Window, Control)));
  // A value of only blanks also counts as blank and gives way to Default.
  if (Control->text().trimmed().isEmpty()) Control->setText(Default);
}

void SetConfKey_(QWidget* Window, QWidget* Control, bool Write, bool WithItems) {
  if (!Window || !Control) return;
  if (Control->inherits("TShellTreeView")) {
    setConf(keyOf(Window, Control), Control->property("path").toString(), Write);
  } else if (Control->inherits("TFilterComboBox")) {
    auto* combo = static_cast<QComboBox*>(Control);
    setConf(keyOf(Window, Control, "-text"), combo->currentText(), Write);
    QString filter = Control->property("filter").toString();
    setConf(keyOf(Window, Control, "-items"), filter.replace("\r\n", "#,#"), Write);
  } else if (auto* combo = qobject_cast<QComboBox*>(Control)) {
    setConf(keyOf(Window, Control, "-text"), combo->currentText(), Write);
    // Without WithItems only the text is written, and whatever item list the store already holds
    // under "-items" stays as it was.
    if (WithItems) setConf(keyOf(Window, Control, "-items"), encodeItems(comboItems(combo)), Write);
  } else if (auto* button = qobject_cast<QAbstractButton*>(Control)) {
    // Written as "true" or "false"; "true" is the only value GetConfKey_ reads as checked.
    setConf(keyOf(Window, Control), button->isChecked() ? "true" : "false", Write);
  } else if (auto* edit = qobject_cast<QLineEdit*>(Control)) {
    setConf(keyOf(Window, Control), edit->text(), Write);
  }
}

void ReadConfVals(QWidget* Window, QObject* Object) {
  auto* list = qobject_cast<QListWidget*>(Object);
  if (!Window || !list) return;
  // The store gives the line breaks back ("#13" and "#10" in the file).
  TStringList lines;
  lines.SetText(GetConfVal(keyOf(Window, list)));
  // Cleared before filling, so reading the same key twice does not duplicate the items.
  list->clear();
  for (int i = 0; i < lines.Count(); ++i) list->addItem(QString::fromStdString(lines[i]));
}

void WriteConfVals(QWidget* Window, QObject* Object, bool Write) {
  auto* list = qobject_cast<QListWidget*>(Object);
  if (!Window || !list) return;
  QString text;
  // Every item, the last included, ends in CR LF.
  for (int i = 0; i < list->count(); ++i) text += list->item(i)->text() + "\r\n";
  setConf(keyOf(Window, list), text, Write);
}

void ReadFormVals(QWidget* Window, int DefLeft, int DefTop, int DefWidth, int DefHeight) {
  if (!Window) return;
  int totalWidth = 0;
  // The widths of all screens are added up, as if they stood side by side, to bound the stored
  // left edge.
  for (const QScreen* screen : QGuiApplication::screens()) totalWidth += screen->geometry().width();
  const std::string name = Window->objectName().toStdString();
  auto stored = [&](const char* part, int def) {
    const int64_t v = STI(GetConfVal(name + "." + part));
    // A stored value below 1 takes the default, so an edge stored as 0 is never restored as 0.
    // Larger values are capped at 1 << 24 (16777216) before narrowing to int.
    return v < 1 ? def : static_cast<int>(std::min<int64_t>(v, 1 << 24));
  };
  int left = stored("left", DefLeft);
  const int top = stored("top", DefTop);
  int width = stored("width", DefWidth);
  int height = stored("height", DefHeight);
  // Example: two 1920-pixel screens give 3840, so a stored left of 5000 becomes 10.
  if (left > totalWidth) left = 10;
  width = std::min(width, 4000);
  height = std::min(height, 4000);
  Window->move(left, top);
  Window->resize(width, height);
  // A second check against the primary screen alone. With the 3840 total above, a left of 2500
  // passes the first check but moves to 10 here; a top beyond the primary screen's height does the
  // same.
  if (const QScreen* primary = QGuiApplication::primaryScreen()) {
    const QRect screen = primary->geometry();
    Window->move(Window->x() > screen.width() ? 10 : Window->x(), Window->y() > screen.height() ? 10 : Window->y());
  }
}

void WriteFormVals(QWidget* Window, bool Write) {
  if (!Window || NotStrExists(Window->objectName())) return;
  const std::string name = Window->objectName().toStdString();
  // These four keys are the ones ReadFormVals reads back.
  SetConfVal(name + ".left", Int2Str(Window->x()), Write);
  SetConfVal(name + ".top", Int2Str(Window->y()), Write);
  SetConfVal(name + ".width", Int2Str(Window->width()), Write);
  SetConfVal(name + ".height", Int2Str(Window->height()), Write);
}
