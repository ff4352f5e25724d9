// Writing the edited record back to its dictionary.
#include "uniteditor.h"

bool TfrEditor::ReturnDictEntry(bool /*IsMove*/) {
  // Until records are written back, a changed record keeps the window
  // where it is: the move or query that asked is refused and nothing is
  // lost.
  return !bXMLEditorChanged;
}
