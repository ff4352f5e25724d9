// The browser window's links to the page shown, its steps through numbered
// page images, audio from a time point and the hand-over to an outside
// browser.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QUrl>
#include <QWebEngineView>

#include "lz_browser.h"
#include "lz_clipboard.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit_keys.h"
#include "lz_time.h"
#include "lz_widgets_statusbar.h"
#include "lz_xmltext.h"
#include "unitbrowser.h"
#include "unitmain.h"

std::string sPrevFile;
std::string sNextFile;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A value put into the link's markup, escaped as an attribute value; an
// "&amp;" already written stays single.
std::string escapeLinkValue(const std::string& value) { return R_("&amp;amp;", "&amp;", MakeXmlAttributeSafe(value)); }

std::string lastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string padded(int64_t n, size_t width) { return FormattedIntToStr_(n, static_cast<int>(width), '0'); }

// Page stem, number text and extension of a name stem + "__" + number + ext.
struct SeriesName {
  std::string folder, stem, number, ext;
};

SeriesName seriesName(const std::string& path) {
  SeriesName s;
  s.folder = folderOf(path);
  s.ext = FileExt(path);
  const std::string name = s.ext.empty() ? lastSegment(path) : R_(s.ext, "", lastSegment(path));
  const size_t mark = name.find("__");
  s.stem = name.substr(0, mark);
  s.number = mark == std::string::npos ? std::string() : name.substr(mark + 2);
  return s;
}

std::string seriesPage(const SeriesName& s, int64_t n) {
  return s.folder + "/" + s.stem + "__" + padded(n, s.number.size()) + s.ext;
}

// A media address for a page: web and file addresses as they are, a path
// as a "file:" URL.
bool isWebAddress(const std::string& fn) {
  return QRegularExpression("^[A-Za-z][A-Za-z0-9+.-]+:").match(q(fn)).hasMatch();
}

// The recording as the audio page in Folder names it: a web address as it
// stands, a file by its way from the page's folder (the page reads it
// through the program's scheme, which serves no file address).
QString mediaAddress(const std::string& fn, const QString& folder) {
  if (isWebAddress(fn)) return q(fn);
  QUrl relative;
  relative.setPath("./" + QDir(folder).relativeFilePath(q(fn)));
  return relative.toString(QUrl::FullyEncoded);
}

bool isSeconds(const std::string& text) {
  return QRegularExpression("^\\d+(\\.\\d*)?$").match(q(text)).hasMatch();
}

}  // namespace

// ---------------------------------------------------------------- pure parts

namespace gs {

std::string NeighbourPage(const std::string& Path, int Step) {
  const std::string ext = FileExt(Path);
  std::string name = lastSegment(Path);
  if (!ext.empty() && name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
    name.erase(name.size() - ext.size());
  std::string digits, stem;
  for (const char c : name) (c >= '0' && c <= '9' ? digits : stem) += c;
  if (digits.empty()) return {};
  const int64_t n = STI(digits) + Step;
  if (n < 0) return {};
  return folderOf(Path) + "/" + stem + padded(n, digits.size()) + ext;
}

std::vector<int> SeriesPages(const std::string& FN) {
  const SeriesName s = seriesName(FN);
  std::vector<int> pages;
  if (!IsDigit(s.number)) return pages;
  // Gaps are passed over up to page 10; the first one after that ends the
  // series.
  for (int i = 0; i < 100000; ++i) {
    if (FileExists_(seriesPage(s, i)))
      pages.push_back(i);
    else if (i > 10)
      break;
  }
  return pages;
}

}  // namespace gs

// ---------------------------------------------------------------- links

std::string TfrBrowser::CreateLink() const {
  const std::string now = NormalizedNow_ISO();
  auto value = [](const QString& text) { return escapeLinkValue(text.toStdString()); };
  std::string link = EscapeAmpersandsForXml(edLinkTemplate2->text().toStdString());
  link = R_("{title}", value(sb1->Panel(0)->text()), link);
  link = R_("{today}", now, link);
  link = R_("{firstAccess}", now, link);
  return R_("{url}", value(edURL->text()), link);
}

void TfrBrowser::Button2Click() {
  gs::setClipboardText(edLinkTemplate2->text().replace("{url}", q(escapeLinkValue(edURL->text().toStdString()))));
}

void TfrBrowser::ConnectLinkHandlers() {
  connect(edURL, &QLineEdit::textChanged, this, [this] { edURLChange(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button7, &QPushButton::clicked, this, [this] { BrowseInChrome(edURL->text().toStdString()); });
  connect(btPrevFile, &QPushButton::clicked, this, [this] { btPrevFileClick(); });
  connect(btNextFile, &QPushButton::clicked, this, [this] { btNextFileClick(); });
  cbPages->setEditable(true);
  connect(cbPages, &QComboBox::activated, this, [this] { ShowFrom_cbPages(); });
}

// ---------------------------------------------------------------- page series

void TfrBrowser::edURLChange() {
  if (cbAutocreateLink->isChecked()) gs::setClipboardText(q(CreateLink()));
  sPrevFile.clear();
  sNextFile.clear();
  const std::string path = gs::LocalPathOfAddress(edURL->text());
  const std::string prev = path.empty() ? std::string() : gs::NeighbourPage(path, -1);
  const std::string next = path.empty() ? std::string() : gs::NeighbourPage(path, 1);
  const bool hasPrev = !prev.empty() && FileExists_(prev);
  const bool hasNext = !next.empty() && FileExists_(next);
  // The bar holds both buttons: it shows only while a previous page exists.
  btPrevFile->setVisible(hasPrev);
  pnPrevButton->setVisible(hasPrev);
  if (hasPrev) sPrevFile = prev;
  btNextFile->setVisible(hasNext);
  if (hasNext) sNextFile = next;
}

void TfrBrowser::btPrevFileClick() {
  edURL->setText(q(sPrevFile));
  NavigateURLBar();
}

void TfrBrowser::btNextFileClick() {
  edURL->setText(q(sNextFile));
  NavigateURLBar();
}

void TfrBrowser::FindPages(const std::string& FN) {
  const std::string shown = gs::LocalPathOfAddress(edURL->text());
  if (!shown.empty() && QDir::cleanPath(q(folderOf(shown))) == QDir::cleanPath(q(folderOf(FN)))) return;
  cbPages->clear();
  const SeriesName s = seriesName(FN);
  if (!IsDigit(s.number)) return;
  const int current = static_cast<int>(STI(s.number));
  for (const int page : gs::SeriesPages(FN)) {
    cbPages->addItem(QString::number(page));
    if (page == current) cbPages->setCurrentIndex(cbPages->count() - 1);
  }
  cbPages->setEditText(q(s.number));
}

void TfrBrowser::ShowFrom_cbPages() {
  const std::string shown = gs::LocalPathOfAddress(edURL->text());
  const int64_t page = STI(cbPages->currentText());
  if (shown.empty() || page < 0) return;
  const std::string path = seriesPage(seriesName(shown), page);
  if (FileExists_(path)) LoadAddress(q(path));
}

// ---------------------------------------------------------------- media

void TfrBrowser::PlayAudio(const std::string& FN, const std::string& Seconds) {
  if (!Form1) return;
  if (Form1->rbVLC->isChecked()) {
    const std::string player = R_("\"", "", Form1->FindExternalBrowserPath("vlc", true));
    if (player.empty() || !FileExists_(player)) {
      MessBox("VLC not found");
      return;
    }
    QStringList arguments;
    if (isSeconds(Seconds)) arguments << q("--start-time=" + Seconds);
    arguments << q(FN);
    QProcess::startDetached(q(player), arguments);
  } else if (Form1->rbChrome->isChecked()) {
    std::string page;
    if (!gs::ReadFileBytes(q(MakeApplicationPath({"templates", "templ_audio.html"})), page)) {
      MessBox("Template not found");
      return;
    }
    const QString target = q(MakeApplicationPath({"audio_temp.html"}));
    QString media = mediaAddress(FN, QFileInfo(target).absolutePath());
    // A time that is not a number plays from the start.
    const std::string whole = Seconds.substr(0, Seconds.find('.'));
    if (isSeconds(Seconds)) media += q("#t=" + whole + "," + std::to_string(STI(whole) + 10));
    page = R_("{soundPath}", media.toHtmlEscaped().toStdString(), page);
    QString error;
    if (!gs::WriteFileAtomically(target, page, &error)) {
      MessBox("Could not write " + target + ": " + error);
      return;
    }
    show();
    raise();
    // The page reads the recording it names, or the web for a web address.
    page7_->LoadAddress(QUrl::fromLocalFile(target),
                        isWebAddress(FN) ? gs::BrowserPage::Content::LocalWithWeb : gs::BrowserPage::Content::Generated,
                        isWebAddress(FN) ? QStringList() : QStringList{q(FN)});
  }
}

void TfrBrowser::BrowseInChrome(const std::string& URL) {
  if (!Form1) return;
  const std::string listed = Form1->FindExternalBrowserPath("Chrome", true);
  const std::string program = R_("\"", "", listed);
  if (program.empty() || !FileExists_(program)) {
    MessBox("Could not find application: " + listed + "\r\nTry controlForm-->Config-->External tools, F2");
    return;
  }
  QProcess::startDetached(q(program), {q(URL)});
}
