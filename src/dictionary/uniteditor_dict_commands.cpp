// The keyboard commands of the dictionary tools, by command id.
#include <QLineEdit>

#include "lz_synedit.h"
#include "uniteditor.h"
#include "uniteditor_keys.h"

namespace gs {

// Puts the dictionary commands into Commands under their numeric ids, each a flag plus a lambda
// that forwards to the editor window of the call. An id already in the map is overwritten.
void AddDictionaryCommands(std::map<int, EditorCommand>& Commands) {
  Commands[53] = {true, [](const EditorCommandCall& c) {  // autoCreateID
                    // Passes the first four arguments straight on, so the call must carry at least
                    // four.
                    c.Editor.AutoCreateID(c.SynEd, c.Args[0], c.Args[1], c.Args[2], c.Args[3]);
                  }};
  Commands[103] = {true, [](const EditorCommandCall& c) {  // autoCreateRootID
                     // The xPath comes from the window's "ID xPath" field, not from the call's
                     // arguments.
                     c.Editor.AutoCreateRootID(c.SynEd, c.Editor.edIDXpath->text().toStdString());
                   }};
  // The same editor method serves both directions; only the string "next" or "prev" differs.
  Commands[121] = {false, [](const EditorCommandCall& c) { c.Editor.SwapWithDictNode("next"); }};  // swapWithNextDictNode
  Commands[122] = {false, [](const EditorCommandCall& c) { c.Editor.SwapWithDictNode("prev"); }};  // swapWithPrevDictNode
  Commands[123] = {true, [](const EditorCommandCall& c) { c.Editor.CreateGenDictID(); }};   // createEntryID
  Commands[124] = {true, [](const EditorCommandCall& c) { c.Editor.DeleteDictRecord(); }};  // deleteDictRecord
  Commands[125] = {true, [](const EditorCommandCall& c) { c.Editor.DeleteDictNode(); }};  // deleteDictNode
  Commands[126] = {true, [](const EditorCommandCall& c) { c.Editor.GotoNextDictEntry(); }};  // nextDictEntry
  Commands[127] = {true, [](const EditorCommandCall& c) { c.Editor.GotoPrevDictEntry(); }};  // prevDictEntry
  Commands[128] = {false, [](const EditorCommandCall& c) { c.Editor.GotoDictEntryTemplates(); }};  // goToDictEntryTemplates
  Commands[129] = {false, [](const EditorCommandCall& c) { c.Editor.InsertEntryTemplate(c.Args[0]); }};  // insertNewEntry
  Commands[130] = {true, [](const EditorCommandCall& c) {  // browseDictEntry
                     // Browses the whole text of the first editor page.
                     c.Editor.BrowseDictEntry(c.Editor.smEditor[0]->Text());
                   }};
  Commands[131] = {false, [](const EditorCommandCall& c) { c.Editor.CreateExamplePointer(); }};  // createExamplePointer
  Commands[132] = {false, [](const EditorCommandCall& c) { c.Editor.ToggleReleased(); }};  // toggleReleased
  Commands[133] = {false, [](const EditorCommandCall& c) { c.Editor.CreateSenseIDs(); }};   // createSenseIDs
  // Args[0] is the template and Args[1] the target. InsertXMLID__ acts on "caret" and "clipboard"
  // only.
  Commands[145] = {false, [](const EditorCommandCall& c) { c.Editor.InsertXMLID__(c.Args[0], c.Args[1]); }};  // insertXMLID
  // formatDictEntry: the record laid out, in dictionary windows.
  Commands[151] = {true, [](const EditorCommandCall& c) {
                     // Only DocType 0, 1 and 2 pass the check; any other document type leaves the
                     // text as it is.
                     if (c.Editor.DocType >= 0 && c.Editor.DocType <= 2) c.Editor.FormatDictEntry_();
                   }};
}

}  // namespace gs
