// The keyboard commands of the dictionary tools, by command id.
#include "uniteditor.h"
#include "uniteditor_keys.h"

namespace gs {

void AddDictionaryCommands(std::map<int, EditorCommand>& Commands) {
  Commands[126] = {true, [](const EditorCommandCall& c) { c.Editor.GotoNextDictEntry(); }};  // nextDictEntry
  Commands[127] = {true, [](const EditorCommandCall& c) { c.Editor.GotoPrevDictEntry(); }};  // prevDictEntry
}

}  // namespace gs
