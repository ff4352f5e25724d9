// Dictionary windows in a fresh program folder: the shipped profile
// template made into a local or remote profile, small dictionaries, and the
// remote dictionary service of the tests.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>

#include "../editor/editor_fixture.h"
#include "dict_test_server.h"
#include "lz_globals.h"
#include "lz_http.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"

// Entries of a small TEI dictionary: lemma, part of speech and a sense.
inline std::string Entry(const std::string& id, const std::string& lemma, const std::string& pos = "n",
                         const std::string& extra = "") {
  return "<entry xml:id=\"" + id + "\"><form type=\"lemma\"><orth>" + lemma +
         "</orth></form><gramGrp><gram type=\"pos\">" + pos + "</gram></gramGrp><sense><cit type=\"translation\">"
         "<quote>tr_" + lemma + "</quote></cit></sense>" + extra + "</entry>";
}

// A record as the service holds it: its root declares the TEI namespace.
inline std::string InTei(const std::string& record) {
  const size_t blank = record.find(' ');
  return record.substr(0, blank) + " xmlns=\"http://www.tei-c.org/ns/1.0\"" + record.substr(blank);
}

inline std::string Example(const std::string& id, const std::string& quote) {
  return "<cit type=\"example\" xml:id=\"" + id + "\"><quote>" + quote + "</quote></cit>";
}

// A TEI dictionary with the given entries and examples in their divisions.
inline std::string Dictionary(const std::string& entries, const std::string& examples = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
         "<teiHeader xml:id=\"hd\"><fileDesc><titleStmt><title>Test</title></titleStmt></fileDesc>"
         "<revisionDesc>\n<change when=\"2021-01-01\">Created</change>\n</revisionDesc></teiHeader>\n"
         "<text><body>\n<div type=\"entries\">\n" + entries + "\n</div>\n<div type=\"examples\">\n" + examples +
         "\n</div>\n</body></text>\n</TEI>\n";
}

// Looks for the dictionary service's waiting window as a user would and
// clicks its visible Cancel once it shows.
class CancelOnceWaiting {
 public:
  CancelOnceWaiting() {
    QObject::connect(&watcher_, &QTimer::timeout, [this] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* waiting = qobject_cast<QProgressDialog*>(top);
        if (!waiting || !waiting->isVisible() || clicked()) continue;
        shownText_ = waiting->labelText();
        for (QPushButton* button : waiting->findChildren<QPushButton*>())
          if (button->text() == "Cancel" && button->isVisibleTo(waiting)) {
            clicked_ = true;
            button->click();
          }
      }
    });
    watcher_.start(50);
  }
  bool clicked() const { return clicked_; }
  const QString& shownText() const { return shownText_; }

 private:
  QTimer watcher_;
  bool clicked_ = false;
  QString shownText_;
};

class DictTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    installResource("xsl/format_dict_entry.xsl");
    installResource("xsl/entry_2_input_html.xsl");
    installResource("templates/dictEntryStyle_template.xsl");
    installResource("templates/tei_dict_profile_template.xml");
  }
  void TearDown() override {
    server.reset();
    EditorTest::TearDown();
  }

  void installResource(const QString& relative) {
    writeProgramFile(relative, gs::test::ReadFile(QString(GS_SOURCE_DIR) + "/resources/" + relative));
  }

  // The shipped profile template with its feature values replaced.
  static std::string ProfileText(const std::string& dictType, const std::string& dictFile, const std::string& base = "",
                             const std::string& table = "") {
    std::string text = gs::test::ReadFile(QString(GS_SOURCE_DIR) + "/resources/templates/tei_dict_profile_template.xml")
                           .toStdString();
    const auto set = [&text](const std::string& feature, const std::string& value) {
      const std::string head = "<f name=\"" + feature + "\"><string>";
      const size_t at = text.find(head);
      const size_t end = text.find("</string>", at);
      text.replace(at + head.size(), end - at - head.size(), value);
    };
    set("dictType", dictType);
    set("dictFileName", dictFile);
    set("basexRest", base);
    set("tableName", table);
    set("displayStringTemplate", "{example}{stem}: {lemma}{mwu} [{pos}]");
    return text;
  }

  // A local dictionary window on a dictionary file beside its profile.
  // BrowserEditing switches the entry form on in the profile.
  TfrEditor* openLocal(const std::string& dictionary, const QString& name = "lex", bool browserEditing = false) {
    writeDoc(name + ".xml", QByteArray::fromStdString(dictionary));
    std::string text = ProfileText("localTEIDict", name.toStdString() + ".xml");
    if (browserEditing)
      text = R_("<f name=\"browserEditing\"><binary value=\"false\"/>", "<f name=\"browserEditing\"><binary value=\"true\"/>",
                text);
    const QString profile = writeDoc(name + "_xprofile.xml", QByteArray::fromStdString(text));
    TfrEditor* editor = openFile(profile);
    dialogs.messages.clear();
    return editor;
  }

  // A remote dictionary window on the test service's table "lex".
  TfrEditor* openRemote(gs::test::DictTestServer::Transport transport = gs::test::DictTestServer::Transport::Http) {
    server = std::make_unique<gs::test::DictTestServer>(transport);
    server->SetAccount("ann", "abc");
    const QString profile =
        writeDoc("remote_xprofile.xml", QByteArray::fromStdString(ProfileText("remoteTEIDict", "", server->BaseUrl(), "lex")));
    TfrEditor* editor = openFile(profile);
    dialogs.messages.clear();
    return editor;
  }

  static void login(TfrEditor* editor, const QString& user = "ann", const QString& password = "abc") {
    editor->edUser->setText(user);
    editor->edPW->setText(password);
  }

  // Runs a query as Enter in the query box does.
  static void query(TfrEditor* editor, const QString& label, const QString& text) {
    editor->cbQueryTemplates->setCurrentText(label);
    editor->smDictQuery->SetText(text.toStdString());
    uint16_t key = vk::Return;
    editor->smDictQuery->OnKeyDown(editor->smDictQuery, key, {});
  }

  static QStringList lines(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  static const tListItem* item(const QListWidget* list, int row) { return dynamic_cast<tListItem*>(LB_Object(list, row)); }
  static std::string panel(const TStatusBar* bar, int i) { return bar->Panel(i)->text().toStdString(); }
  static std::string entryText(const TfrEditor* editor) { return editor->GetEditor(0)->Text(); }

  std::unique_ptr<gs::test::DictTestServer> server;
};
