// The editor window's command table: each command id of the command-name
// table that a key can run in an editor window, with the operation it runs
// and whether running it consumes the key. Operations join the table as
// they are built; an id that is not in it does nothing.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

class QObject;
class TSynEdit;
class TfrEditor;

namespace gs {

using TFuncArgs = std::array<std::string, 8>;

// One run of a command: the window, the control that received the key, the
// page it acts on and the command's arguments (empty when not given).
struct EditorCommandCall {
  TfrEditor& Editor;
  QObject* Sender;
  TSynEdit* SynEd;
  const TFuncArgs& Args;
};

struct EditorCommand {
  // Running it marks the key as handled: the key is then consumed.
  bool MarksHandled = false;
  std::function<void(const EditorCommandCall&)> Run;
};

// The table, by command id, filled on first use.
std::map<int, EditorCommand>& EditorCommands();
// The commands of the dictionary tools (src/dictionary).
void AddDictionaryCommands(std::map<int, EditorCommand>& Commands);
// The stylesheet runs (uniteditor_xslt.cpp).
void AddTransformCommands(std::map<int, EditorCommand>& Commands);

// A matching end tag of a start tag: the page and the byte range (0-based,
// in the page's text) of the end tag; page -1 when there is none.
struct EndTagPlace {
  int page = -1;
  size_t start = 0, length = 0;
};
// Looks for the end tag that closes Element, counting nested elements of
// that name, from byte From of page First on through the following pages.
EndTagPlace FindEndTag(const TfrEditor& editor, int first, size_t from, const std::string& element);

}  // namespace gs
