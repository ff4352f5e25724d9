// The results list's plain routines: a row's display, sorting and the
// export of the listed records as one TEI dictionary.
#include <QListWidget>
#include <algorithm>
#include <vector>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_tso.h"
#include "lz_xml.h"
#include "unitdictfuncs.h"

void UpdateDictResultsItem(QListWidget* LB, int I, const std::string& XML, const std::string& Templ) {
  if (!LB || I < 0 || I >= LB->count()) return;
  std::string id;
  LB->item(I)->setText(QString::fromStdString(CreateDictLBDisplayString__(XML, Templ, id)));
  // Only rows whose object is a tListItem store the record (S2) and its released status (I1). Any
  // other row gets just the new text.
  if (auto* item = dynamic_cast<tListItem*>(LB_Object(LB, I))) {
    item->S2 = XML;
    item->I1 = GetReleasedStatus(XML);
  }
}

void SortDictResults(QListWidget* LB, bool Sorted, bool ResetIndex) {
  if (!LB || LB->count() == 0) return;
  // The row index, not the row itself, is what gets selected again after sorting.
  const int selected = LB->currentRow();
  if (Sorted) {
    // Taken out and put back in order: the rows keep their objects.
    std::vector<QListWidgetItem*> rows;
    rows.reserve(static_cast<size_t>(LB->count()));
    while (LB->count() > 0) rows.push_back(LB->takeItem(0));
    // The stable sort keeps rows whose texts differ only in case in their former relative order.
    std::stable_sort(rows.begin(), rows.end(), [](const QListWidgetItem* a, const QListWidgetItem* b) {
      return a->text().compare(b->text(), Qt::CaseInsensitive) < 0;
    });
    for (QListWidgetItem* row : rows) LB->addItem(row);
  }
  // ResetIndex selects the first row. Otherwise the old index is kept, clamped to the last row:
  // index 7 in a 5-row list selects row 4. With no former selection (-1), min gives -1 and no row
  // is current.
  LB->setCurrentRow(ResetIndex ? 0 : std::min(selected, LB->count() - 1));
}

void SaveRemoteDictionary(gs::HttpClient& IdHTTP, QListWidget* LB, const std::string& FN, const std::string& Rest,
                          const std::string& Dict, const std::string& User, const std::string& EncryptedPW,
                          QObject* Panel) {
  if (!LB || LB->count() == 0) {
    MessBox("Nothng to be saved");
    return;
  }
  // Rows whose S3 is "entry" go into the entries div and rows whose S3 is "cit" into the examples
  // div. All other rows are left out. Each record is preceded by CRLF.
  std::string entries, examples;
  for (int i = 0; i < LB->count(); ++i) {
    if (const auto* item = dynamic_cast<const tListItem*>(LB_Object(LB, i))) {
      if (item->S3 == "entry") entries += "\r\n" + item->S2;
      else if (item->S3 == "cit") examples += "\r\n" + item->S2;
    }
    // Reports progress on Panel after every row, with the row count as the total.
    Do__(Panel, i, LB->count(), 10, true);
  }
  const gs::HttpResult header = GetRemoteTEIHeader(IdHTTP, Rest, Dict, User, EncryptedPW);
  // A failed request gives an empty header. The message is shown, but the file is still written
  // without a teiHeader.
  const std::string headerText = header.ok ? header.body : std::string();
  if (NotStrExists(headerText)) MessBox("Could not retrieve header.");
  const std::string text = "<TEI xmlns=\"" + TEI_NAMESPACE + "\">\r\n" + headerText + "\r\n\r\n<text>\r\n\r\n<body>\r\n" +
                           "<div type=\"entries\">\r\n" + entries + "\r\n</div>\r\n\r\n" + "<div type=\"examples\">\r\n" +
                           examples + "\r\n</div>\r\n\r\n</body></text>\r\n</TEI>";
  // The folders of FN are created before writing, so a new path can be saved to.
  EnsureDirectories(FN);
  X_SaveDoc(text, FN, true);
}
