// dict_test_server FOLDER [USER PASSWORD] [--https]: serves the TEI
// dictionaries of FOLDER (*.xml, *.tei) as a remote dictionary service for
// trials, one table per file named after the file without its extension:
// its entries and its example citations are the records, its teiHeader the
// header. Without USER and PASSWORD the account is "trial" / "trial". Prints
// the address (and, with --https, the certificate to trust) and serves
// until it is stopped.
#include <QCoreApplication>
#include <QDir>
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool https = args.removeAll("--https") > 0;
  if (args.size() != 1 && args.size() != 3) {
    std::fprintf(stderr, "usage: dict_test_server FOLDER [USER PASSWORD] [--https]\n");
    return 2;
  }
  gs::test::DictTestServer server(https ? gs::test::DictTestServer::Transport::Https
                                        : gs::test::DictTestServer::Transport::Http);
  const std::string user = args.size() == 3 ? args[1].toStdString() : "trial";
  const std::string password = args.size() == 3 ? args[2].toStdString() : "trial";
  server.SetAccount(user, password);
  const QDir folder(args[0]);
  for (const QFileInfo& file : folder.entryInfoList({"*.xml", "*.tei"}, QDir::Files)) loadDictionary(server, file);
  std::printf("serving %s (user %s)\n", server.BaseUrl().c_str(), user.c_str());
  if (https) std::printf("certificate: %s\n", server.CertificateFile().c_str());
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return 0;
}
