// Helpers shared by the dictionary share of the editor window.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

#include "uniteditor.h"

class QLineEdit;
class QListWidget;
class TStatusBar;
class tListItem;

// One dictionary operation of a window (a query, a record load or move, a
// write-back): while it runs, a second one is refused, keys do not reach
// the pages and the window is not closed under it (the operation may let
// window messages run). Started() is false when another one was running.
class DictOperation {
 public:
  explicit DictOperation(TfrEditor* editor);
  ~DictOperation();
  DictOperation(const DictOperation&) = delete;
  DictOperation& operator=(const DictOperation&) = delete;
  bool Started() const { return started_; }

 private:
  QPointer<TfrEditor> editor_;
  bool started_ = false;
  bool wasRunning_ = false;
};

namespace gs::dict {

// Function keys the dictionary panes handle that the shared key names lack.
constexpr uint16_t KF2 = 113, KF7 = 118;

// Runs Handler after every key release in Widget.
void OnKeyRelease(QWidget* Widget, std::function<void()> Handler);
// Runs Handler when the key Key (a Qt key code) goes down in Widget.
void OnKeyDown(QWidget* Widget, int Key, std::function<void()> Handler);
// Runs Handler on a double-click in Widget.
void OnDoubleClick(QWidget* Widget, std::function<void()> Handler);

std::string TextOf(const QLineEdit* edit);
// The text of a status bar panel; empty when it has none.
std::string PanelText(const TStatusBar* bar, int panel);
void SetPanel(TStatusBar* bar, int panel, const std::string& text);
// The item of a results-list line, or nullptr.
tListItem* ItemOf(const QListWidget* list, int row);
// The record of that xml:id in Editor's dictionary: Likely (the node a
// results line or the entry editor was filled from) when it still stands
// there with that xml:id, without a look-up; else what the identifier index
// finds. The index is so built only when another record is asked for.
gs::XmlNode RecordWithId(TfrEditor& Editor, const std::string& ID, const gs::XmlNode& Likely);

}  // namespace gs::dict
