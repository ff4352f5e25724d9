// The bookmark page as HTML text.
#pragma once

#include <QString>

class TSynEdit;

// One heading per "//" line and, per other non-blank line, a link that
// opens the bookmarked file and one that shows its folder.
QString BookmarkPageHtml(const TSynEdit* Bookmarks);
