// A document beside its stylesheet, the stylesheet's CSS and script, for
// the stylesheet runs of an editor window.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTabWidget>

#include "editor_fixture.h"

// Entries on several lines each, one of them Persian, with identifiers.
inline std::string XsltDocument(const std::string& stylesheetHref = "style.xsl") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<?xml-stylesheet type=\"text/xsl\" href=\"" + stylesheetHref + "\"?>\n"
         "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
         "<text>\n<body>\n"
         "<entry xml:id=\"e1\">\n<form><orth>amo</orth></form>\n</entry>\n"
         "<entry xml:id=\"e2\">\n<form><orth>کتاب</orth></form>\n</entry>\n"
         "<entry xml:id=\"e3\">\n<form><orth>bellum</orth></form>\n</entry>\n"
         "</body>\n</text>\n</TEI>\n";
}

// Lists each entry's lemma with its identifier; links a CSS file and a script.
inline std::string XsltStylesheet(const std::string& extra = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"\n"
         "    xmlns:tei=\"http://www.tei-c.org/ns/1.0\">\n"
         "<xsl:output method=\"html\" encoding=\"UTF-8\"/>\n"
         "<xsl:template match=\"/\">\n<html><head>\n"
         "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/>\n"
         "<script type=\"text/javascript\" src=\"funcs.js\"></script>\n"
         "</head><body><xsl:apply-templates select=\"//tei:entry\"/></body></html>\n"
         "</xsl:template>\n"
         "<xsl:template match=\"tei:entry\">\n"
         "<p id=\"{@xml:id}\" class=\"lemma\"><xsl:value-of select=\"tei:form/tei:orth\"/><xsl:text> </xsl:text>"
         "</p>\n</xsl:template>\n" +
         extra + "</xsl:stylesheet>\n";
}

class XsltTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    folder_ = "docs";
  }
  // The files of a run in Folder (under the program folder); the document's path.
  QString writeRunFiles(const QString& Folder = "docs", const std::string& Stylesheet = XsltStylesheet()) {
    folder_ = Folder;
    writeProgramFile(Folder + "/style.xsl", QByteArray::fromStdString(Stylesheet));
    writeProgramFile(Folder + "/style.css", "h1 { color: red }\n.lemma{ color: rgb(10,20,30) }\n");
    writeProgramFile(Folder + "/funcs.js", "var x;\nfunction init() {\n}\n$(\"#a\").on(\"click\", init)\n");
    return writeProgramFile(Folder + "/doc.xml", QByteArray::fromStdString(XsltDocument()));
  }
  QString runPath(const QString& name) const { return programPath(folder_ + "/" + name); }
  // The files of the run folder whose names begin with "temp".
  QStringList leftoverTempFiles() const { return QDir(programPath(folder_)).entryList({"temp*"}, QDir::Files); }
  static bool haveJava() { return !QStandardPaths::findExecutable("java").isEmpty(); }
  static bool currentIs(const QTabWidget* tabs, const QWidget* page) { return tabs->currentWidget() == page; }

  QString folder_;
};
