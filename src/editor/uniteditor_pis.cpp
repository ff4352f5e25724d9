// Processing instructions of a text document that configure its window
// when it is loaded: its snippet file, its attribute-value file, its XSLT
// processor with the two xml:space options, and its stand-off file. They
// are read from the head of the first page (Syn_GetPI: the first 16 lines).
#include <QCheckBox>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "snippet_text.h"
#include "uniteditor.h"
#include "uniteditor_xslt_text.h"

namespace {

// "true" checks, "false" unchecks, anything else leaves the box alone.
void applyOption(QCheckBox* box, const std::string& value) {
  if (value == "true") box->setChecked(true);
  if (value == "false") box->setChecked(false);
}

// A document that asks for Saxon where the user works with the built-in
// processor: the user decides, once per document and session. The question
// names the folder Saxon may then read in (its links resolved, as it is
// granted).
bool userLetsDocumentUseSaxon(const QString& documentPath) {
  static QHash<QString, bool> answers;
  const QString canonical = QFileInfo(documentPath).canonicalFilePath();
  const QString key = canonical.isEmpty() ? documentPath : canonical;
  const auto known = answers.constFind(key);
  if (known != answers.constEnd()) return *known;
  const std::string written = ExtractFileDirectory_(key.toStdString());
  const std::string resolved = gs::ResolvedPath(written);
  const std::string folder = resolved.empty() ? written : resolved;
  const bool yes = YesNoDlg(
      "This document asks to be transformed by Saxon, an outside Java program, in place of the built-in "
      "processor.\r\nWith Saxon, the stylesheet the document names may read the files in\r\n   " + folder +
      "\r\nand its subfolders (a run is refused while that folder holds a link leading out of it), and nothing "
      "else; it writes no file (the program writes its HTML output), its extension functions are off and it "
      "reaches no network. The choice holds for this document only.\r\nUse Saxon for this document?");
  answers.insert(key, yes);
  return yes;
}

}  // namespace

void TfrEditor::LoadTextSnippets() {
  // Setting the file name below runs the name's change handler, which
  // would start this routine again.
  if (loadingSnippets_) return;
  const QScopedValueRollback<bool> running(loadingSnippets_, true);
  const TSynEdit* head = GetEditor(0);
  const std::string appPath = StartDir().toStdString();
  const std::string docFolder = ExtractFileDirectory_(edXMLFN->text().toStdString());
  const std::string named =
      gs::InstructionPath(Syn_GetPI(head, "snippets", "fn"), Syn_GetPI(head, "snippets", "path"), docFolder, appPath);
  if (StrExists(named)) {
    if (FileExists_(named))
      edSnippetsFN->setText(QString::fromStdString(named));
    else
      MessBox("Could not find:\r\n   " + named);
  }
  if (!FileExists_(edSnippetsFN->text()))
    edSnippetsFN->setText(QString::fromStdString(MakeApplicationPath({"conf", "snippets_001.xml"})));
  if (!FileExists_(edSnippetsFN->text())) return;
  LoadSnippetPane(smCodeSnippets, edSnippetsFN->text().toStdString(), smSnippetsChanged);
  ExtractSnippetIdentifiers(smCodeSnippets, lbCodeSnippets);
}

void TfrEditor::LoadAttributeAssignments() {
  const TSynEdit* head = GetEditor(0);
  const std::string docFolder = ExtractFileDirectory_(edXMLFN->text().toStdString());
  const std::string fn = Syn_GetPI(head, "attributeAssignments", "fn");
  if (StrExists(fn)) {
    const std::string folder = Syn_GetPI(head, "attributeAssignments", "path");
    const std::string named = MkPath_({NotStrExists(folder) ? docFolder : folder, fn});
    if (FileExists_(named)) edAttributeValuesFN->setText(QString::fromStdString(named));
  }
  if (!FileExists_(edAttributeValuesFN->text())) return;
  bool changed = false;
  LoadSnippetPane(smAttributeValues, edAttributeValuesFN->text().toStdString(), changed);
}

void TfrEditor::EndDocumentsProcessorChoice() {
  if (!saxonFromDocument_) return;
  saxonFromDocument_ = false;
  rbMSXML->setChecked(true);
}

void TfrEditor::CheckXSLTProcessorPI() {
  EndDocumentsProcessorChoice();
  const TSynEdit* head = GetEditor(0);
  const std::string name = Syn_GetPI(head, "processor", "name");
  // The document never switches to Saxon behind the user's back, and a
  // Yes holds for this document only.
  const bool askedForSaxon = name == "saxon" && !rbSaxon->isChecked();
  if (askedForSaxon && !userLetsDocumentUseSaxon(edXMLFN->text())) {
    rbMSXML->setChecked(true);
  } else if (StrExists(name)) {
    saxonFromDocument_ = askedForSaxon;
    // Radio buttons of one group: both off first needs the group's
    // exclusiveness suspended.
    const bool exclusive = rbSaxon->autoExclusive();
    rbSaxon->setAutoExclusive(false);
    rbMSXML->setAutoExclusive(false);
    rbSaxon->setChecked(name == "saxon");
    rbMSXML->setChecked(name == "msxml");
    rbSaxon->setAutoExclusive(exclusive);
    rbMSXML->setAutoExclusive(exclusive);
  }
  applyOption(cbRemovePreserveFromXML, Syn_GetPI(head, "processor", "removePreserveFromXML"));
  applyOption(cbRemovePreserveFromXSL, Syn_GetPI(head, "processor", "removePreserveFromXSLT"));
}

void TfrEditor::CheckStandOffPI() {
  const TSynEdit* head = GetEditor(0);
  std::string folder = Syn_GetPI(head, "standoff", "path");
  if (folder.empty()) folder = ExtractFileDirectory_(edXMLFN->text().toStdString());
  const std::string fn = Syn_GetPI(head, "standoff", "fn");
  if (NotStrExists(fn)) return;
  const std::string named = MkPath({folder, fn});
  if (FileExists_(named)) edAnnotationPath->setText(QString::fromStdString(named));
}
