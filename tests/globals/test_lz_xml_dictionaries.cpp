// Real TEI dictionaries through the XML layer: loading what was loaded
// gives the same text, and every non-ASCII character comes through as it
// was written.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_xml.h"

namespace {

// Keeps, in their order, only the bytes at or above 0x80, so two texts can be compared on their
// non-ASCII content alone while markup, spacing and line breaks may differ; an all-ASCII text
// gives an empty string.
std::string NonAsciiBytes(const std::string& s) {
  std::string out;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) out.push_back(c);
  return out;
}

}  // namespace

TEST(XmlDictionaries, LoadingIsIdempotentAndKeepsEveryCharacter) {
  const QString data = gs::test::SharedDataDir();
  if (data.isEmpty()) GTEST_SKIP() << "no shared TEI data on this machine";
  const QStringList files = QDir(data + "/tei").entryList({"*.tei"}, QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  QTemporaryDir out;
  for (const QString& name : files) {
    const std::string path = (data + "/tei/" + name).toStdString();
    const std::string first = X_LoadDoc(path);
    ASSERT_FALSE(first.empty()) << path;
    // The 23 characters are the 21-character declaration plus CRLF, so whatever declaration and
    // line breaks the file had, the loaded text starts with exactly this one.
    EXPECT_EQ(first.compare(0, 23, "<?xml version=\"1.0\"?>\r\n"), 0) << path;
    EXPECT_EQ(first.find("&#"), std::string::npos) << path << ": no character references";
    // The raw file is read without parsing, so equal high-bit byte sequences mean no character was
    // re-encoded, escaped or dropped on the way through the loader.
    EXPECT_EQ(NonAsciiBytes(first), NonAsciiBytes(gs::test::ReadFile(QString::fromStdString(path)).toStdString()))
        << path;

    const std::string copy = (out.path() + "/" + name).toStdString();
    // KDontShowMessage keeps the save from raising a message, and the copy goes to the temporary
    // folder, so the shared data is never written.
    ASSERT_TRUE(X_SaveDoc(first, copy, KDontShowMessage));
    const std::string second = X_LoadDoc(copy);
    EXPECT_TRUE(second == first) << path << ": loading the loaded text changed it";
    EXPECT_TRUE(X_CreateDoc_TX(first).xml() == first) << path;

    // The true flag is passed so that the tei: prefix in the query below resolves; the document is
    // built from the loaded text, not from the file.
    const gs::XmlDocument doc = X_CreateDoc_TX(first, true);
    EXPECT_GT(doc.selectNodes("//tei:entry").length(), 1000) << path;
  }
}
