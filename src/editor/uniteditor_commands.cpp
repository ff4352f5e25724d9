// The buttons and menu items of an editor window that run its commands,
// and the reload of its document. Controls whose commands the window does
// not have yet stay unconnected until they arrive.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_synedit.h"
#include "unitbrowser.h"
#include "uniteditor.h"
#include "unitmain.h"

void TfrEditor::ConnectCommandControls() {
  // Validation goes to the first error, from the button as from the key.
  const auto validate = [this] { ValidateDocument(GetEditor(FindActiveEditorNumber())); };
  connect(btValidate, &QPushButton::clicked, this, validate);
  connect(miValidateText, &QAction::triggered, this, validate);
  connect(miValidate, &QAction::triggered, this, validate);

  connect(miReloadDocument, &QAction::triggered, this, [this] { ReloadDocumentFromMenu(); });
  connect(miSwitchKeyTable, &QAction::triggered, this,
          [this] { SwitchKeyTable(GetEditor(FindActiveEditorNumber())); });

  connect(miSaveDictionary, &QAction::triggered, this, [this] { genericSave(); });
  connect(miXmlIndents, &QAction::triggered, this, [this] { GenDoIndents(); });
  connect(miCheckWellformedness, &QAction::triggered, this, [this] { CheckWellformedness(); });
  connect(btCreateSecDictEditor, &QPushButton::clicked, this, [this] {
    if (Form1) Form1->OpenEmptyEditor(std::string(), this);
  });

  // The browser window: the link to its page, coordinates and the map.
  connect(miInsertBrowserLink, &QAction::triggered, this,
          [this] { InsertBrowserLink(GetEditor(FindActiveEditorNumber())); });
  connect(miShowCoordinatesOnMap, &QAction::triggered, this, [this] { ShowCoordsOnMap(); });
  if (auto* geonames = findChild<QAction*>("MenuItem73"))
    connect(geonames, &QAction::triggered, this, [this] {
      if (frBrowser) frBrowser->ShowGeoBrowser(GetEditor(FindActiveEditorNumber()), this);
    });

  connect(MenuItem27, &QAction::triggered, this, [this] {
    if (FilesPopupField) gs::setClipboardText(FilesPopupField->text());
  });
}

void TfrEditor::ReloadDocument() { LoadFile(edXMLFN->text().toStdString(), SplitPos.toStdString(), true); }

void TfrEditor::ReloadDocumentFromMenu() {
  const std::string file = edXMLFN->text().toStdString();
  if (!FileExists_(file) || !Form1) return;
  LoadFile(file, Form1->edSplitPos->text().toStdString(), true);
}
