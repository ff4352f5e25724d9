// The recent-file list and the bookmarks: their panes, the bookmark page in
// the embedded browser whose links open a document or show its folder,
// "Load last file", the help page and the look-up of an outside program.
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "lz_browser.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "unitbrowser.h"
#include "unitmain.h"
#include "unitmain_bookmarks.h"

namespace {

// This relies on the F6 key code directly following F5.
constexpr uint16_t kF6 = vk::F5 + 1;

// The engine delivers the links' schemes in lower case.
bool isOpenFileLink(const QString& address) { return address.contains("catchopenfile"); }
// Both tests look for the scheme anywhere in the address, not only at its start.
bool isOpenDirLink(const QString& address) { return address.contains("catchopendir"); }

// A link address that carries the path whatever it holds: every character
// but letters, digits and "-._~/:" percent-encoded (so "#", "?", "%" and
// blanks stay part of the path), then escaped for the attribute.
QString linkTarget(const QString& scheme, const QString& path) {
  // For example, "C:/a b#1.xml" becomes "C:/a%20b%231.xml": the blank and the hash are encoded,
  // while "/" and ":" stay.
  return (scheme + QString::fromLatin1(QUrl::toPercentEncoding(path, "/:"))).toHtmlEscaped();
}

QString bookmarkEntry(const QString& text) {
  // The whole trimmed line goes into the file link, so a " (Splitsize: n)" suffix travels with it
  // and is split off in Chromium1BeforeBrowse.
  const QString folder = QString::fromStdString(ExtractFileDirectory_(text.toStdString()));
  return QString(
             "<div style=\"font-size: 14pt\"><a href=\"%1\">%2</a><span style=\"padding-left:20px\">"
             "<a style=\"border:1px solid blue;background:orange\" href=\"%3\">Directory</a></span></div>\r\n")
      .arg(linkTarget("catchOpenFile:", text), text.toHtmlEscaped(), linkTarget("catchOpenDir:", folder));
}

// Both lists live under conf/ in the application's folder.
QString recentFilesPath() { return QString::fromStdString(MakeApplicationPath({"conf", "recentFiles.txt"})); }
QString bookmarksPath() { return QString::fromStdString(MakeApplicationPath({"conf", "bookmarks.txt"})); }

// Writes a pane to its file under conf/ (made when missing); false when the
// write failed.
bool writePane(TSynEdit* pane, const QString& path) {
  // Missing folders are created before the save.
  EnsureDirectories(path.toStdString());
  return pane->Lines().SaveToFile(path);
}

std::string caretLine(const TSynEdit* pane) { return pane->LineText(); }

// The caret line of the recent-file pane without the older list prefixes.
std::string recentCaretLine(const TSynEdit* pane) { return R_("other: ", "", R_(" main: ", "", caretLine(pane))); }

std::string folderOf(const std::string& path) { return ExtractFileDirectory_(path); }

}  // namespace

// The "//" test is made before trimming, so an indented "// x" line becomes a link, not a heading.
// Every "/" and "*" in a heading is removed: "// ** Letters **" gives "Letters", and a line made
// only of slashes gives nothing.
QString BookmarkPageHtml(const TSynEdit* Bookmarks) {
  QString body;
  for (int i = 0, n = Bookmarks->Lines().Count(); i < n; ++i) {
    const QString line = Bookmarks->Lines().WideStrings(i);
    if (line.startsWith("//")) {
      QString heading = gs::TrimBlanks(line);
      heading.remove('/');
      heading.remove('*');
      heading = gs::TrimBlanks(heading);
      if (!heading.isEmpty()) body += "<h3 style=\"font-size: 18pt\">" + heading.toHtmlEscaped() + "</h3>\r\n";
    } else if (const QString text = gs::TrimBlanks(line); !text.isEmpty()) {
      body += bookmarkEntry(text);
    }
  }
  return "<body style=\"background:#D9D9F2;\">" + body + "</body>";
}

// Only the first match is removed, ignoring case. A nonzero Type only removes the entry and does
// not write the file; Type 0 puts the name at the top and saves the list.
void TForm1::Add2RecentFiles(const std::string& Fn, uint16_t Type) {
  TSynEditLines& lines = smRecentFiles->Lines();
  const QString fn = QString::fromStdString(Fn);
  for (int i = 0; i < lines.Count(); ++i) {
    if (lines.WideStrings(i).compare(fn, Qt::CaseInsensitive) == 0) {
      lines.Delete(i);
      break;
    }
  }
  if (Type != 0) return;
  lines.Insert(0, Fn);
  // The list is a convenience: a failed write must not stop the opening.
  writePane(smRecentFiles, recentFilesPath());
}

void TForm1::CreateBookmarks() {
  // Nothing is built until the splash has finished.
  if (!AfterSplash) return;
  // The browser engine starts with its first view: made when first drawn.
  if (!Chromium1) {
    // The view is made once; later calls only reload the page.
    Chromium1 = new QWebEngineView(tsBookmarksList);
    Chromium1->setObjectName("Chromium1");
    auto* page = new gs::BrowserPage(Chromium1);
    // Links that open a document or a folder run the control window's
    // navigation hook with the address as text; every other one loads.
    page->OnNavigation = [this](const QString& address, bool) -> gs::NavigationDecision {
      // An empty decision lets every other link load as usual.
      if (!isOpenFileLink(address) && !isOpenDirLink(address)) return {};
      // The link is not loaded. The action runs later through a QPointer, which is null once the
      // form is gone, so a closed window is never touched.
      return {false, [form = QPointer<TForm1>(this), address] {
                if (form) form->Chromium1BeforeBrowse(address);
              }};
    };
    Chromium1->setPage(page);
    tsBookmarksList->layout()->addWidget(Chromium1);
  }
  // The page is rebuilt from the pane's current text on every call.
  static_cast<gs::BrowserPage*>(Chromium1->page())->LoadHtml(BookmarkPageHtml(smBookmarks), QUrl("source://html"));
}

bool TForm1::Chromium1BeforeBrowse(const QString& Address) {
  QString address = Address;
  // A "{appPath}" marker in a bookmark is replaced by the start folder.
  address.replace("{appPath}", StartDir());
  if (isOpenFileLink(address)) {
    // For example, "catchopenfile:C:/d/a.xml (Splitsize: 300)" gives the path "C:/d/a.xml" and the
    // split value "300". Without a suffix the split field is cleared.
    address.remove("catchopenfile:");
    const int paren = address.indexOf(" (");
    const QString path = paren < 0 ? address : address.left(paren);
    QString splitSize = paren < 0 ? QString() : address.mid(paren + 2);
    const int label = splitSize.indexOf("Splitsize:", 0, Qt::CaseInsensitive);
    if (label >= 0) splitSize.remove(label, QString("Splitsize:").size());
    splitSize.remove(')');
    edSplitPos->setText(gs::TrimBlanks(splitSize));
    OpenFileFromFN(path.toStdString(), edSplitPos->text().toStdString(), "");
    return true;
  }
  if (isOpenDirLink(address)) {
    // Everything after the first colon is the folder, so "catchopendir:C:/d" gives "C:/d"; a
    // parenthesised suffix is cut off and the result trimmed.
    QString dir = address.mid(address.indexOf(':') + 1);
    if (dir.contains('(')) dir = gs::TrimBlanks(dir.left(dir.indexOf('(')));
    openDirectory(dir.toStdString());
    return true;
  }
  // False means the address was neither an open-file nor an open-directory link.
  return false;
}

void TForm1::OpenDocument(const std::string& Fn) {
  // The tree is moved to the file's folder before the editor opens.
  if (!FileExists_(Fn)) {
    MessBox(Fn + "\r\n    does not exist");
    return;
  }
  ShellTreeView1->SetPath(QString::fromStdString(folderOf(Fn)));
  STV_ScrollToMiddle(ShellTreeView1);
  PageControl1->setCurrentWidget(tsFiles);
  OpenEditor(Fn, edSplitPos->text().toStdString(), "", "", nullptr);
}

void TForm1::openDirectory(const std::string& Dir) {
  // Only a path that DE_ accepts is shown.
  if (!DE_(Dir)) {
    MessBox(Dir + "\r\n    does not exist");
    return;
  }
  ShellTreeView1->SetPath(QString::fromStdString(Dir));
  STV_ScrollToMiddle(ShellTreeView1);
  PageControl1->setCurrentWidget(tsFiles);
}

void TForm1::bbHelpClick() {
  // Nothing happens while there is no browser window.
  if (!frBrowser) return;
  frBrowser->show();
  frBrowser->raise();
  // Events are processed so the raised window is drawn before the help page loads.
  QCoreApplication::processEvents();
  const std::string help = MakeApplicationPath({"docu", "html", "folioquest_docu.html"});
  // A missing help file is passed over with no message.
  if (FileExists_(help)) frBrowser->LoadAddress(QString::fromStdString(help));
}

std::string TForm1::FindExternalBrowserPath(const std::string& ID, bool IgnoreCase) {
  // "catch" and ":" are removed, so "catchview:" searches for "view". Every line is scanned and
  // the last matching line wins; no match shows a message and returns empty text.
  const std::string name = R_(":", "", R_("catch", "", ID));
  std::string result;
  const TSynEditLines& lines = smExternalBrowsers->Lines();
  for (int i = 0, n = lines.Count(); i < n; ++i)
    if (StrHasStr(lines.Strings(i), name, !IgnoreCase)) result = lines.Strings(i);
  if (result.empty()) MessBox("No browser found for " + name);
  return result;
}

void TForm1::smRecentFilesKeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == vk::F5) {
    Key = 0;
    // Older " main: " and "other: " prefixes are stripped from the caret line before it is used as
    // a path.
    OpenDocument(recentCaretLine(smRecentFiles));
  } else if (Key == kF6) {
    Key = 0;
    openDirectory(folderOf(recentCaretLine(smRecentFiles)));
  } else if (Key == 'S' && (Shift & ssCtrl)) {
    Key = 0;
    if (writePane(smRecentFiles, recentFilesPath()))
      MessBox("Saved to recentFiles.text");
    else
      MessBox("Could not write " + recentFilesPath());
  }
}

void TForm1::smBookmarksKeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == vk::F5) {
    Key = 0;
    OpenDocument(caretLine(smBookmarks));
  } else if (Key == kF6) {
    Key = 0;
    openDirectory(folderOf(caretLine(smBookmarks)));
  } else if (Key == 'S' && (Shift & ssCtrl)) {
    Key = 0;
    if (!writePane(smBookmarks, bookmarksPath())) {
      MessBox("Could not write " + bookmarksPath());
      return;
    }
    MessBox("Saved to bookmarks.txt");
    // After a successful save the bookmark page is rebuilt and brought forward.
    CreateBookmarks();
    PageControl1->setCurrentWidget(tsBookmarks);
    pcBookmarks->setCurrentWidget(tsBookmarksList);
  }
}

void TForm1::btLoadLastFileClick() {
  if (NotStrExists(smRecentFiles->WideText())) {
    MessBox("No recent files found");
    return;
  }
  const std::string first = smRecentFiles->Lines().Strings(0);
  if (FileExists_(first))
    OpenEditor(first, edSplitPos->text().toStdString(), "", "", nullptr);
  else
    MessBox("Could not find \r\n    " + first);
}

void TForm1::BuildBookmarkControls() {
  // The tab widget comes from the page's own children. The List tab gets an empty layout, which
  // CreateBookmarks fills with the browser view.
  pcBookmarks = tsBookmarks->findChild<QTabWidget*>();
  pcBookmarks->setObjectName("pcBookmarks");
  tsBookmarksList = new QWidget;
  tsBookmarksList->setObjectName("tsBookmarksList");
  pcBookmarks->addTab(tsBookmarksList, "List");
  new QVBoxLayout(tsBookmarksList);

  // One popup for both panes; its commands use the recent-file pane.
  pmRecentFiles = new QMenu(this);
  pmRecentFiles->setObjectName("pmRecentFiles");
  pmRecentFiles->addAction("Open Document (F5)", this, [this] { OpenDocument(caretLine(smRecentFiles)); });
  pmRecentFiles->addAction("Open Directory (F6)", this,
                           [this] { openDirectory(folderOf(caretLine(smRecentFiles))); });
  // Right-clicking either pane pops up the same menu.
  for (TSynEdit* pane : {smRecentFiles, smBookmarks}) {
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pane, &QWidget::customContextMenuRequested, this,
            [this, pane](const QPoint& at) { pmRecentFiles->popup(pane->mapToGlobal(at)); });
  }
  smRecentFiles->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState shift) { smRecentFilesKeyDown(key, shift); };
  smBookmarks->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState shift) { smBookmarksKeyDown(key, shift); };
  // "Load last file" opens the top entry of the recent-file pane.
  connect(btLoadLastFile, &QPushButton::clicked, this, [this] { btLoadLastFileClick(); });
}
