// Dictionary snippets in the editor window: the snippet list of a pane.
#include <QFrame>
#include <QListWidget>

#include "dict_snippets.h"
#include "lz_lbs.h"
#include "lz_synedit.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "uniteditor_dict_internal.h"

// Reads the snippet listing from the pane text, then clears ToLB before refilling it, one item per
// listed line, each carrying its xml, pn and pname. The listing's report goes to panel 0 of
// sbDictSnippets. The alert panel turns red when the report is non-empty and otherwise takes its
// parent's window colour. Nothing happens when either widget is null.
void TfrEditor::ExtractSnippetIdentifiers(TSynEdit* FromSynEd, QListWidget* ToLB) {
  if (!FromSynEd || !ToLB) return;
  const gs::dict::SnippetListing listing = gs::dict::ListSnippets(FromSynEd->Text());
  ClearLB(ToLB);
  for (const gs::dict::SnippetLine& line : listing.lines)
    LB_AddObject(ToLB, QString::fromStdString(line.caption), new tListItem(line.xml, line.pn, line.pname));
  gs::dict::SetPanel(sbDictSnippets, 0, listing.report);
  QPalette palette = panSnippetsAlert->palette();
  palette.setColor(QPalette::Window, listing.report.empty() ? panSnippetsAlert->parentWidget()->palette().color(QPalette::Window)
                                                            : QColor(Qt::red));
  panSnippetsAlert->setPalette(palette);
}
