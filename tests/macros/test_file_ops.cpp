// File operations: saving under derived names, copying, renaming, the
// global list and document, and the list of file names.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "fake_host.h"
#include "lz_files.h"
#include "lz_globals.h"

using gs::test::MacroTest;
using gs::test::ReadFile;

namespace {

// Reads a whole file through the shared ReadFile helper and returns it as std::string for
// comparison.
std::string contents(const std::string& path) { return ReadFile(QString::fromStdString(path)).toStdString(); }
bool exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

}  // namespace

TEST_F(MacroTest, SaveFileDerivesTheNameFromTheRegistersFile) {
  const std::string out = path("out"), in = path("in");
  host.registers[1] = "\r\n<TEI><p>Straße</p></TEI>\r\n";
  host.labels[1] = in + "/a.txt";
  // The name comes from register 1's label: the folder becomes out and the extension becomes xml.
  // setFN then points the label at the written file.
  run("saveFile({txt1}, " + out + ", , , xml, setFN);");
  // A new file: UTF-8 with LF line ends.
  EXPECT_EQ(contents(out + "/a.xml"), "<TEI><p>Straße</p></TEI>\n");
  EXPECT_EQ(host.labels[1], out + "/a.xml");

  // Without a path the file's own folder; the replacement makes the name.
  host.registers[2] = "text";
  host.labels[2] = in + "/x_v1.xml";
  // "_v1" in the label's base name is replaced by "_v2", which yields x_v2.txt in the label's
  // folder.
  run("saveFile({txt2}, , _v1, _v2, txt, );");
  EXPECT_EQ(contents(in + "/x_v2.txt"), "text");

  // A name part made safe, placeholders in the path, html written as text.
  host.labels[2] = in + "/Öl Wein.xml";
  host.previewFN = path("prev/p.xml");
  // {previewFNpath} gives the folder of the previewed file. normaliseFN turns "Öl Wein" into
  // "oel_wein": the umlaut is transliterated, the space becomes "_" and the name is lowercased.
  run("saveFile({txt2}, {previewFNpath}, , , html, normaliseFN);");
  EXPECT_EQ(contents(path("prev/oel_wein.html")), "text");
  // Without normaliseFN and with an empty extension, the label's name "Öl Wein.xml" is kept as it
  // is, and {progDir} is prefixed to "sub".
  run("saveFile({txt2}, {progDir}sub, , , , );");
  EXPECT_EQ(contents(path("sub/Öl Wein.xml")), "text");
}

TEST_F(MacroTest, SaveFileWithoutAFileOfItsOwnTakesThePathAsTheFileName) {
  state.globVar = "<a/>";
  // globvar has no file of its own, so the path itself becomes the file name with the extension
  // added: out/list.xml.
  run("saveFile(globvar, " + path("out/list") + ", , , xml, );");
  EXPECT_EQ(contents(path("out/list.xml")), "<a/>");
  // With neither a path nor a file name there is nothing to build a name from.
  run("saveFile(globvar, , , , xml, );");
  EXPECT_TRUE(host.loggedContaining("nothing is written"));
}

TEST_F(MacroTest, SaveFileWithoutPathOrRegisterFileRefusesAndNamesTheStatement) {
  // The inspector shows a file of its own; the register has no file name.
  const std::string shown = file("shown/p.xml", "<shown/>");
  host.previewFN = shown;
  host.registers[1] = "<new/>";
  run("saveFile({txt1}, , , , xml, );");
  EXPECT_EQ(contents(shown), "<shown/>");
  EXPECT_TRUE(host.logged("saveFile: \"saveFile({txt1}, , , , xml, );\" names no file: its path is empty and "
                          "\"{txt1}\" has no file name; nothing is written"))
      << (host.log.empty() ? std::string() : host.log.back());
  // With an empty path, the register's empty label is not filled in from the previewed file.
  EXPECT_EQ(host.labels[1], "") << "the register does not take the inspector's file";

  // With a path the inspector's file still gives the name, as before.
  run("saveFile({txt1}, " + path("out") + ", , , xml, );");
  EXPECT_EQ(contents(path("out/p.xml")), "<new/>");
}

TEST_F(MacroTest, SaveFileRefusesMalformedXmlAndWritingOverItsSource) {
  host.registers[1] = "<a><b></a>";
  host.labels[1] = path("in/a.xml");
  // showXMLErrors reports the parse error both as a dialog and in the log, with the same text.
  // setFN still sets the label to the target even though nothing is written.
  run("saveFile({txt1}, " + path("out") + ", , , xml, showXMLErrors setFN);");
  EXPECT_FALSE(exists(path("out/a.xml")));
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith("not wellformed: "));
  EXPECT_TRUE(host.logged(dialogs.messages[0].toStdString()));
  EXPECT_EQ(host.labels[1], path("out/a.xml"));

  // A replacement that changes nothing would write over the source file.
  const std::string source = file("in/b.txt", "original");
  host.registers[1] = "changed";
  host.labels[1] = source;
  // "_v1" does not occur in "b", so the derived name equals the source path and the write is
  // refused.
  run("saveFile({txt1}, , _v1, _v2, txt, );");
  EXPECT_EQ(contents(source), "original");
  EXPECT_TRUE(host.loggedContaining("not written over its own source"));
}

TEST_F(MacroTest, SaveFileKeepsTheFormatOfTheFileItReplaces) {
  const std::string target = file("out/a.txt", "old\r\nlines\r\n");
  host.registers[1] = "new\nlines\n";
  host.labels[1] = path("in/a.txt");
  // The file being replaced has CRLF line ends, so the LF text is written with CRLF.
  run("saveFile({txt1}, " + path("out") + ", , , txt, );");
  EXPECT_EQ(contents(target), "new\r\nlines\r\n");
}

TEST_F(MacroTest, CopyOperations) {
  const std::string src = file("in/My “File” 'x'?.xml", "<a/>");
  // normaliseFilename drops the curly quotes, apostrophes and "?", turns spaces into "_" and
  // lowercases the name. fn2v1 and fn2v2 store the target path in v1 and v2.
  run("copyFileToDir(" + src + ", " + path("out") + ", normaliseFilename fn2v1 fn2v2);");
  EXPECT_EQ(state.v1, path("out/my_file_x.xml"));
  EXPECT_EQ(state.v2, state.v1);
  EXPECT_EQ(contents(state.v1), "<a/>");

  // A file that is there is backed up before it is replaced.
  file("out/my_file_x.xml", "older");
  run("copyFileToDir(" + src + ", " + path("out") + ", normaliseFilename);");
  EXPECT_EQ(contents(path("out/my_file_x.xml")), "<a/>");
  // The backup folder is created beside the target. Its single file holds the old contents; its
  // name is not checked.
  const QStringList outKept = QDir(QString::fromStdString(path("out/backup"))).entryList(QDir::Files);
  ASSERT_EQ(outKept.size(), 1);
  EXPECT_EQ(contents(path("out/backup/") + outKept[0].toStdString()), "older");

  state.v1 = "in";
  file("copy/b.xml", "old");
  // Placeholders are expanded in both arguments, and an existing target is backed up in the same
  // way as copyFileToDir does.
  run("copyDocument({progDir}{v1}/My “File” 'x'?.xml, {progDir}copy/b.xml);");
  EXPECT_EQ(contents(path("copy/b.xml")), "<a/>");
  const QStringList copyKept = QDir(QString::fromStdString(path("copy/backup"))).entryList(QDir::Files);
  ASSERT_EQ(copyKept.size(), 1);
  EXPECT_EQ(contents(path("copy/backup/") + copyKept[0].toStdString()), "old");
  run("copyDocument(" + path("missing.xml") + ", " + path("copy/c.xml") + ");");
  EXPECT_FALSE(exists(path("copy/c.xml")));
  EXPECT_TRUE(host.loggedContaining("file not found"));
}

TEST_F(MacroTest, RenameFileNeverReplacesAnExistingFileAndLogsEveryFailure) {
  const std::string a = file("a # ä.xml", "a"), b = file("b.xml", "b");
  // Renaming onto an existing file leaves both files as they were.
  run("renameFile(" + a + ", " + b + ");");
  EXPECT_EQ(contents(a), "a");
  EXPECT_EQ(contents(b), "b");
  EXPECT_TRUE(host.loggedContaining("exists already"));

  // The folder new/ did not exist; the rename creates it and moves the file.
  run("renameFile(" + a + ", {progDir}new/c.xml);");
  EXPECT_FALSE(exists(a));
  EXPECT_EQ(contents(path("new/c.xml")), "a");
  host.log.clear();
  // The source was moved away by the previous rename. The log is cleared first, so the message
  // checked comes from this statement.
  run("renameFile(" + a + ", " + path("d.xml") + ");");
  EXPECT_TRUE(host.loggedContaining("file not found"));
}

TEST_F(MacroTest, SaveToWritesTheGlobalDocumentAndList) {
  const std::string fn = file("d/a.xml", "<a>\n  <b/>\n</a>\n");
  engine.LoadGlobalDocument(fn);
  // {lastDoc} is the loaded document's path; ".xml" is replaced by "_new.xml", giving d/a_new.xml
  // with the document's text unchanged.
  run("saveTo({globalDoc}, {lastDoc}, .xml, _new.xml);");
  EXPECT_EQ(contents(path("d/a_new.xml")), "<a>\n  <b/>\n</a>\n");
  // The placeholder also resolves in upper case. ".txt" does not occur in the path, so the target
  // stays the source and writing is refused.
  run("saveTo({GLOBALDOC}, {lastDoc}, .txt, _new.txt);");
  EXPECT_EQ(contents(fn), "<a>\n  <b/>\n</a>\n");
  EXPECT_TRUE(host.loggedContaining("not written over its own source"));

  state.slGlobal = {"x", "y"};
  run("saveTo({globalSL}, " + path("d/list.txt") + ", , );");
  // Each list item is written with an LF, including the last one.
  EXPECT_EQ(contents(path("d/list.txt")), "x\ny\n");
}

TEST_F(MacroTest, CreateListNamesTheFilesOfFileList1) {
  host.fileList = {"/d/b-1.xml", "/e/A_2.XML", "/d/a_2.txt", "/d/c.tar.gz"};
  // noExtension removes only the last extension (c.tar.gz gives c.tar). The list is CRLF-joined,
  // sorted, and a_2 does not appear beside A_2.
  run("createList({fileList}, {txt1}, noExtension, , );");
  EXPECT_EQ(host.registers[1], "A_2\r\nb-1\r\nc.tar\r\n");
  run("createList({fileList}, {txt1}, normaliseFNs, .xml, );");
  // normaliseFNs removes "_", "-" and "." from the stem and lowercases it. ".xml" is removed only
  // in that letter case, so "A_2.XML" keeps ".XML"; a2.txt sorting before a2.XML shows the sort
  // ignores letter case.
  EXPECT_EQ(host.registers[1], "a2.txt\r\na2.XML\r\nb1\r\nctar.gz\r\n");
  // The four names are also kept in the global list.
  EXPECT_EQ(state.slGlobal.size(), 4u);
  // {files} is not the file-list placeholder, so the result and the global list are both emptied.
  run("createList({files}, {txt1}, , , );");
  EXPECT_EQ(host.registers[1], "");
  EXPECT_TRUE(state.slGlobal.empty());
}
