// The TEI schema of the system: loaded from the path on the configuration
// page when first needed, kept until the path changes, and used to
// validate documents.
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_xslt.h"
#include "unitmain.h"

gs::XmlDocument TForm1::LoadTEISchema(gs::XmlDocument Schema, const std::string& Fn, bool SemicolonAllowed) {
  if (!FileExists_(Fn)) {
    MessBox("No path to schema");
    return gs::XmlDocument();
  }
  if (Schema.isNull()) Schema = X_CreateDoc();
  if (Fn != LastSchemaPath || cbEnforceSchemaReload->isChecked()) {
    Schema.load(Fn);
    LastSchemaPath = Fn;
    Schema.setProperty("SelectionNamespaces", "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"");
    // Attributes of the XML namespace then read as xml_id, xml_lang.
    if (!SemicolonAllowed) Schema.loadXML(R_("xml:", "xml_", Schema.xml()));
  }
  return Schema;
}

void TForm1::AskForSchemaPath() {
  PageControl1->setCurrentWidget(tsConfig);
  if (QWidget* page = edSchemaPath->parentWidget()) pcConfig->setCurrentWidget(page);
  show();
  raise();
  edSchemaPath->setFocus();
  MessBox("You haven't defined a schema yet. Press F2 to activate default settings.");
}

std::string TForm1::Validate(const std::string& XML, int32_t& Line, int32_t& LinePos, bool SemiAllowed) {
  Line = -1;
  LinePos = -1;
  if (NotStrExists(edSchemaPath->text())) {
    AskForSchemaPath();
    return {};
  }
  XsdTei = LoadTEISchema(XsdTei, edSchemaPath->text().toStdString(), SemiAllowed);
  return X_ValidTei(XML, XsdTei, Line, LinePos);
}
