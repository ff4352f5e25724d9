// dict_test_server FOLDER [USER PASSWORD] [--https] [--pages PAGES]: serves
// the TEI dictionaries of FOLDER (*.xml, *.tei) as a remote dictionary
// service for trials, one table per file named after the file without its
// extension: its entries and its example citations are the records, its
// teiHeader the header. Without USER and PASSWORD the account is "trial" /
// "trial". With --pages, every file under PAGES answers at its own path
// (PAGES/findNearby at /findNearby, whatever the query): other services
// such as place-name look-ups, for trials without the network. Prints the
// address (and, with --https, the certificate to trust) and serves until it
// is stopped.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <thread>

#include "dict_test_server.h"
#include "lz_xml.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void loadDictionary(gs::test::DictTestServer& server, const QFileInfo& file) {
  gs::XmlDocument doc = X_CreateDoc();
  doc.setPreserveWhiteSpace(true);
  if (!doc.load(file.absoluteFilePath().toStdString())) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(file.fileName()), doc.parseError().reason.c_str());
    return;
  }
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  const std::string table = file.completeBaseName().toStdString();
  int count = 0;
  for (const gs::XmlNode& node : doc.selectNodes("//tei:entry[@xml:id] | //tei:div/tei:cit[@xml:id]")) {
    server.AddRecord(table, node.xml());
    ++count;
  }
  if (const gs::XmlNode header = doc.selectSingleNode("//tei:teiHeader")) server.SetHeader(table, header.xml());
  std::printf("table %s: %d records\n", table.c_str(), count);
}

// Every file under folder at its path relative to it.
void servePages(gs::test::DictTestServer& server, const QString& folder) {
  QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString type = path.endsWith(".html") ? "text/html; charset=utf-8" : "text/xml; charset=utf-8";
    const QString at = path.mid(folder.size());
    server.SetPage(at.toStdString(), file.readAll().toStdString(), type.toStdString());
    std::printf("page %s\n", qPrintable(at));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool https = args.removeAll("--https") > 0;
  QString pages;
  if (const int at = args.indexOf("--pages"); at >= 0 && at + 1 < args.size()) {
    pages = QDir(args[at + 1]).absolutePath();
    args.remove(at, 2);
  }
  if (args.size() != 1 && args.size() != 3) {
    std::fprintf(stderr, "usage: dict_test_server FOLDER [USER PASSWORD] [--https] [--pages PAGES]\n");
    return 2;
  }
  gs::test::DictTestServer server(https ? gs::test::DictTestServer::Transport::Https
                                        : gs::test::DictTestServer::Transport::Http);
  const std::string user = args.size() == 3 ? args[1].toStdString() : "trial";
  const std::string password = args.size() == 3 ? args[2].toStdString() : "trial";
  server.SetAccount(user, password);
  const QDir folder(args[0]);
  for (const QFileInfo& file : folder.entryInfoList({"*.xml", "*.tei"}, QDir::Files)) loadDictionary(server, file);
  if (!pages.isEmpty()) servePages(server, pages);
  std::printf("serving %s (user %s)\n", server.BaseUrl().c_str(), user.c_str());
  if (https) std::printf("certificate: %s\n", server.CertificateFile().c_str());
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return 0;
}
