// Browser-based entry editing and the embedded browser's events: the entry
// form built from the numbered entry, the console messages by which the
// form edits the entry, the special links of the program's own pages, the
// address field and the file fields' bookmark and name commands.
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "control_hooks.h"
#include "dict_nodes.h"
#include "entry_form.h"
#include "lz_browser.h"
#include "lz_clipboard.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "unitbrowser.h"
#include "unitmain.h"

namespace {

// The stylesheet that turns the numbered entry into the input form; the same path is named when it
// cannot be loaded.
std::string formStylesheetPath() { return MakeApplicationPath({"xsl", "entry_2_input_html.xsl"}); }

// The numbered entry as the first page shows it: laid out, without the
// form's focus mark.
std::string entryPageText(const std::string& Numbered) {
  // R_ replaces its first argument by the second in the third, so the mark with its leading blank
  // is removed first and any bare mark left is removed after, which leaves no stray blank.
  return R_("name=\"focus\"", "", R_(" name=\"focus\"", "", FormatDictEntry(Numbered)));
}

// Null-tolerant, so a window that does not exist yet (frBrowser, Form1) is simply skipped.
void showWindow(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
}

}  // namespace

void TfrEditor::BuildBrowserEditing() {
  connect(btReloadDictEntry, &QPushButton::clicked, this, [this] { btReloadDictEntryClick(); });
  connect(Button22, &QPushButton::clicked, this, [this] {
    if (frBrowser) frBrowser->BrowseInChrome(edBrowseFN->text().toStdString());
  });
  gs::OnKeyDown(edBrowseFN, [this](QKeyEvent* key) { edBrowseFNKeyDown(key); });
  connect(MenuItem41, &QAction::triggered, this, [this] { MenuItem41Click(); });
  connect(MenuItem46, &QAction::triggered, this, [this] { MenuItem46Click(); });
  // Looked up by name: without such an action nothing is connected.
  if (auto* browser = findChild<QAction*>("MenuItem45"))
    connect(browser, &QAction::triggered, this, [] { showWindow(frBrowser); });
}

void TfrEditor::CreateHTMLEditor(const std::string& XML) {
  // The form's console messages refer to entry nodes by these numbers, as the Duplicate check
  // against EntryNodeCount shows.
  const std::string numbered = gs::dict::NumberRecordNodes(XML);
  // An entry that does not parse comes back as it was: nothing to number.
  if (numbered == XML && X_CreateDoc_TX(XML).documentElement().isNull()) return;
  // The browser tab is shown before the transform, so a failed stylesheet still leaves the user on
  // the form page.
  PageControl2->setCurrentWidget(tsBrowser);
  const std::string stylesheet = X_LoadDoc(formStylesheetPath(), true);
  if (stylesheet.empty()) {
    MessBox("Could not find " + formStylesheetPath());
  } else {
    try {
      const QString html = QString::fromStdString(X_Transform_Text(numbered, stylesheet, true));
      smHTML->SetText(html.toStdString());
      // Generated text, not the user's: nothing to ask about on closing.
      smHTMLChanged = false;
      ShowEntryFormPage(html);
    } catch (const gs::Error& error) {
      MessBox(error.what());
    }
  }
  // Runs whether or not the form was built, so the first page always holds the numbered entry the
  // form's messages refer to.
  SetFullText(entryPageText(numbered), std::string(), false);
  btReloadDictEntry->setVisible(true);
}

void TfrEditor::ShowEntryFormPage(const QString& Html) {
  QWebEngineView* view = EnsureChromium1();
  // The load about to start is the form's own: the page shown after it
  // may use the console protocol.
  entryFormLoading_ = true;
  entryFormShown_ = true;
  // Set before loading: the loadStarted handler consumes entryFormLoading_ and leaves
  // entryFormShown_ true for this load only.
  static_cast<gs::BrowserPage*>(view->page())->LoadHtml(Html, QUrl("about:blank"));
  view->setFocus();
}

void TfrEditor::ConnectEmbeddedBrowser(QWebEngineView* View) {
  auto* page = static_cast<gs::BrowserPage*>(View->page());
  // A guarded pointer, so callbacks arriving after the editor is gone do nothing.
  const QPointer<TfrEditor> self(this);
  page->OnNavigation = [self, View](const QString& address, bool) -> gs::NavigationDecision {
    // Ordinary links get the default decision and load as usual; special links are refused and
    // passed to Chromium1BeforeBrowse through the decision's callback.
    if (gs::entryform::ClassifyLink(address.toStdString()).kind == gs::entryform::LinkKind::Ordinary) return {};
    // A page from the web is not the program's own.
    const QString shown = View->url().scheme().toLower();
    // Judged from the page shown when the link is followed and captured then, so a later page
    // change cannot alter the verdict.
    const bool ownPage = shown != "http" && shown != "https";
    return {false, [self, address, ownPage] {
              if (self) self->Chromium1BeforeBrowse(address, ownPage);
            }};
  };
  page->OnConsoleMessage = [self, View](const QString& message, const QString&) {
    if (self) self->Chromium1ConsoleMessage(View, message.toStdString());
  };
  connect(page, &QWebEnginePage::loadStarted, this, [this] { Chromium1LoadStarted(); });
  connect(page, &QWebEnginePage::urlChanged, this,
          [this](const QUrl& url) { SetText(sb1->Panel(0), gs::BrowserPage::ShownUrl(url).toString()); });
  connect(page, &QWebEnginePage::linkHovered, this, [this](const QString& link) { SetText(sb1->Panel(0), link); });
}

void TfrEditor::Chromium1LoadStarted() {
  // The first load after ShowEntryFormPage is the form's own; any later load (a typed address, a
  // followed link) clears entryFormShown_ and so stops console commands.
  if (entryFormLoading_)
    entryFormLoading_ = false;
  else
    entryFormShown_ = false;
}

// Rebuilds the form from the first page's current text, including hand edits made there.
void TfrEditor::btReloadDictEntryClick() { CreateHTMLEditor(smEditor[0]->Text()); }

void TfrEditor::Chromium1ConsoleMessage(QObject* Sender, const std::string& Message) {
  // Only the form made from the entry may change it: a page typed in or
  // reached by a link may not run commands.
  if (!entryFormShown_) return;
  const gs::entryform::ConsoleMessage message = gs::entryform::ParseConsoleMessage(Message);
  switch (message.kind) {
    case gs::entryform::MessageKind::Key: {
      // The identifier is kept even when the message carries no key string.
      sLastGlobalID = message.id;
      if (NotStrExists(message.keyString)) break;
      // Keys go to the page last chosen, else to the first page.
      TSynEdit* page = SynEd ? SynEd : smEditor[0];
      bDone = ReactToKeyString(Sender, message.keyString, page);
      break;
    }
    case gs::entryform::MessageKind::Duplicate:
      // n is checked against the node count of the current text, so a stale form cannot insert
      // past the last node.
      if (message.n >= 0 && message.n < gs::entryform::EntryNodeCount(smEditor[0]->Text()))
        InsertDictNode(GetTemplateString("#" + message.name + "#"), static_cast<int>(message.n));
      break;
    case gs::entryform::MessageKind::Return: DealWithBrowserReturnMessage(Message); break;
    case gs::entryform::MessageKind::Other: break;
  }
}

void TfrEditor::DealWithBrowserReturnMessage(const std::string& Mes) {
  // Parsed again because this is also reached with a raw message string.
  const gs::entryform::ConsoleMessage message = gs::entryform::ParseConsoleMessage(Mes);
  const gs::entryform::ReturnEdit edit = gs::entryform::ApplyReturnMessage(smEditor[0]->Text(), message);
  // Only a found node with an unnamed message marks the document changed; writing the text back
  // depends on edit.changed alone.
  if (edit.nodeFound && message.name.empty()) SetChangedStatus(true);
  if (edit.changed) ReturnEditingResults(edit.xml);
}

void TfrEditor::ReturnEditingResults(const std::string& S) {
  // The entry is laid out again before it replaces the first page.
  SetFullText(FormatDictEntry(S), std::string(), false);
  const int row = lbDictResults->currentRow();
  // No selected result row: there is no list entry to relabel.
  if (row < 0) return;
  const QString display =
      QString::fromStdString(gs::entryform::EntryDisplayString(edDisplayLemma->text().toStdString(), S));
  // The row is relabelled only when its display string differs, for example after the lemma shown
  // by edDisplayLemma changed in the entry.
  if (lbDictResults->item(row)->text() != display) lbDictResults->item(row)->setText(display);
}

bool TfrEditor::Chromium1BeforeBrowse(const QString& Address, bool FromOwnPage) {
  const gs::entryform::Link link = gs::entryform::ClassifyLink(Address.toStdString());
  // false lets the browser load the address; true means the link was taken over here.
  if (link.kind == gs::entryform::LinkKind::Ordinary) return false;
  // Pages from the web may not steer the program.
  if (!FromOwnPage) return true;
  switch (link.kind) {
    case gs::entryform::LinkKind::DetachedBrowser:
      if (frBrowser) frBrowser->URL2Browser(QString::fromStdString(link.address), true);
      break;
    case gs::entryform::LinkKind::OutsideProgram: {
      if (!Form1) break;
      const std::string listed = Form1->FindExternalBrowserPath(link.program, true);
      // A program name not found in the list ends the command silently.
      if (listed.empty()) break;
      if (!gs::entryform::IsPassableAddress(link.address)) {
        MessBox("Only http, https and file addresses go to an outside program: " + link.address);
        break;
      }
      // Quotes and blanks are dropped before the file check, so a listed value such as
      // "C:/apps/viewer.exe" with surrounding quotes checks as C:/apps/viewer.exe.
      const std::string program = gs::TrimBlanks(R_("\"", "", listed));
      if (!FileExists_(program)) {
        MessBox("Could not find application: " + listed);
        break;
      }
      // The address is passed as a single argument, with no shell involved.
      QProcess::startDetached(QString::fromStdString(program), {QString::fromStdString(link.address)});
      break;
    }
    case gs::entryform::LinkKind::GoToId: {
      NavigToID(link.id);
      TSynEdit* page = GetEditor(FindActiveEditorNumber());
      if (!page) break;
      // SynEd becomes the page showing the target, so later key messages from the form act on it.
      SynEd = page;
      Syn_ScrollToMiddle(page);
      page->setFocus();
      break;
    }
    case gs::entryform::LinkKind::Ordinary: break;
  }
  return true;
}

void TfrEditor::edBrowseFNKeyDown(QKeyEvent* Key) {
  if (Key->key() == Qt::Key_F2) {
    Key->accept();
    // F2 fills in the program's scratch page under data.
    edBrowseFN->setText(QString::fromStdString(MakeApplicationPath({"data", "temp.html"})));
  }
}

void TfrEditor::MenuItem41Click() {
  if (!FilesPopupField || NotStrExists(FilesPopupField->text()) || !Form1) return;
  // The bookmark is the file name followed by the split size, for example "a.xml (500)".
  const std::string line = FilesPopupField->text().toStdString() + " (" + std::to_string(InitialSplitSize) + ")";
  // New bookmarks go on top of the list.
  Form1->smBookmarks->Lines().Insert(0, line);
  showWindow(Form1);
  Form1->PageControl1->setCurrentWidget(Form1->tsBookmarks);
  if (auto* editorTab = Form1->findChild<QWidget*>("tsBookmarksEditor")) Form1->pcBookmarks->setCurrentWidget(editorTab);
  Form1->smBookmarks->setFocus();
  const std::string path = MakeApplicationPath({"conf", "bookmarks.txt"});
  // Creates the conf folder if needed, so the save can succeed on a fresh installation.
  EnsureDirectories(path);
  if (!Form1->smBookmarks->Lines().SaveToFile(QString::fromStdString(path))) MessBox("Could not write " + path);
}

void TfrEditor::MenuItem46Click() {
  // Only the file name is copied, without its folder.
  if (FilesPopupField) gs::setClipboardText(QString::fromStdString(ExtractFileName_(FilesPopupField->text().toStdString())));
}
