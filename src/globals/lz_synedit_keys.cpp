/*
 * Backs up files before they are overwritten and dispatches the keys that the text panes share.
 * Each backup gets a free dated name and is either copied or, before a replace, hard-linked; a
 * folder that cannot be made throws gs::Error. Syn_StandardFuncs reads the pane's file path from
 * the name field and sends each recognized key to a helper: paste with XML ampersand escaping,
 * reload and save by extension, well-formedness check, re-indenting, end-tag insertion and element
 * selection. Its return value tells the caller whether the key is used up.
 */
#include "lz_synedit_keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QFileInfo>
#include <QProgressBar>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_synedit_xml.h"
#include "lz_time.h"
#include "lz_types.h"
#include "lz_xmltext.h"
#include "lz_xslt.h"

namespace {

// A free backup path for FilePath: "_" + time stamp goes between Before and
// After, the two parts of the name, with "_2", "_3", ... after the stamp
// while that name is taken, so that two saves within one second keep both
// earlier versions (and the file itself is never the target).
std::string freeBackupPath(const std::string& Folder, const std::string& Before, const std::string& After) {
  // Example: with Before "notes" and After ".xml" the names tried are notes_<stamp>.xml, then
  // notes_<stamp>_2.xml, _3 and so on, until QFileInfo finds no such path.
  const std::string dated = Before + "_" + NormalizedNow();
  std::string target = MkPath_({Folder, dated + After});
  for (int n = 2; QFileInfo::exists(QString::fromStdString(target)); ++n)
    target = MkPath_({Folder, dated + "_" + std::to_string(n) + After});
  return target;
}

std::string backupTarget(const std::string& BackupFolder, const std::string& FilePath) {
  const std::string name = ExtractFileName_(FilePath);
  // A given backup folder that DE_ accepts takes the backup, with the name split off at the suffix
  // that FileExt reports.
  if (StrExists(BackupFolder) && DE_(BackupFolder)) {
    const std::string ext = FileExt(name);
    return freeBackupPath(BackupFolder, name.substr(0, name.size() - ext.size()), ext);
  }
  if (!FileExists_(FilePath)) return std::string();
  // Without a backup folder the split is at the last '.'. A name with no dot, or whose only dot
  // comes first, splits at 0, so "README" becomes backup/_<stamp>README.
  const size_t dot = name.rfind('.');
  const size_t at = dot == std::string::npos ? 0 : dot;
  return freeBackupPath(MkPath_({ExtractFileDirectory_(FilePath), "backup"}), name.substr(0, at), name.substr(at));
}

// The backup's path for FilePath, its folder made; empty when there is
// nothing to back up.
std::string preparedBackupTarget(const std::string& BackupFolder, const std::string& FilePath) {
  const std::string target = backupTarget(BackupFolder, FilePath);
  if (target.empty()) return target;
  const std::string folder = ExtractFileDirectory_(target);
  std::string reason;
  // The folder is made before any copy or link, and a failure throws with the reason that
  // gs::MakeFolders gives.
  if (!gs::MakeFolders(folder, reason)) throw gs::Error("Cannot make the backup folder " + folder + ": " + reason);
  return target;
}

// The backup's name is a free one: the copy goes straight into it, with
// no temporary file or flush to disk of its own (a run backing up a
// thousand files would wait for the disk a thousand times).
void copyIntoBackup(const std::string& FilePath, const std::string& Target) {
  // CopyFile is used only when gs::CopyIntoNewFile reports failure.
  if (!gs::CopyIntoNewFile(FilePath, Target)) CopyFile(FilePath, Target);
}

}  // namespace

std::string Syn_Backup(const std::string& BackupFolder, const std::string& FilePath) {
  const std::string target = preparedBackupTarget(BackupFolder, FilePath);
  if (!target.empty()) copyIntoBackup(FilePath, target);
  return target;
}

std::string Syn_BackupBeforeReplace(const std::string& BackupFolder, const std::string& FilePath, bool& Linked) {
  // Linked starts false, so the early return and the copy path both report no link.
  Linked = false;
  const std::string target = preparedBackupTarget(BackupFolder, FilePath);
  if (target.empty()) return target;
  // A file with other names stays theirs alone: its backup is a copy.
  struct stat file {};
  // Only a regular file with a single link is linked. stat follows symlinks, and AT_SYMLINK_FOLLOW
  // makes linkat link the same target that stat examined. linkat fails across file systems, which
  // sends the file down the copy path.
  if (::stat(FilePath.c_str(), &file) == 0 && S_ISREG(file.st_mode) && file.st_nlink == 1 &&
      ::linkat(AT_FDCWD, FilePath.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    Linked = true;
    return target;
  }
  copyIntoBackup(FilePath, target);
  return target;
}

void Syn_SaveTxt(const TSynEdit* Pane, const std::string& FilePath) { SavePaneFile(Pane, FilePath, false); }

void Syn_DoIndents_(TSynEdit* Pane, QProgressBar* ProgressBar) {
  const int count = Pane->Lines().Count();
  if (ProgressBar) ProgressBar->setRange(0, count);
  XmlLineIndenter indenter(3, true);
  std::string joined;
  for (int i = 0; i < count; ++i) {
    indenter.AppendIndented(joined, Pane->Lines()[i]);
    if (i + 1 < count) joined += "\r\n";
    if (ProgressBar) ProgressBar->setValue(i);
  }
  // Replacing only when the result differs leaves an already indented pane unmodified.
  if (joined != Pane->Text()) Pane->ReplaceWholeText(joined);
}

void Syn_Insert_End_Tag(TSynEdit* Pane) {
  const std::string text = Pane->Text();
  int closed = 0;
  std::string endTag;
  // Scans backward from the caret and skips comments. End tags raise closed, each start tag
  // cancels one, and the first unmatched start tag names the element. Example: with the caret
  // after <a><b></b>, </b> gives closed 1, <b> brings it back to 0, and <a> yields </a>. Empty
  // tags change nothing.
  for (int j = Pane->CaretBytePos() - 1; j >= 1 && endTag.empty(); --j) {
    j = StartOfCommentEndingAt(text, j);
    if (text[j - 1] != '<') continue;
    const std::string tag = GetTagFromInitialPos(text, j);
    const int16_t type = TagType(tag);
    if (type == KEndTag) {
      ++closed;
    } else if (type == KStartTag) {
      if (closed > 0)
        --closed;
      else
        endTag = "</" + ElementName(tag) + ">";
    }
  }
  if (endTag.empty()) return;
  const std::string selected = Pane->SelText();
  // before counts the selection in UTF-16 units from SelStart, so after the selection is replaced
  // by itself plus the end tag, the caret sits between the two.
  const int before = Pane->SelStart() + static_cast<int>(QString::fromStdString(selected).size());
  Pane->SetSelText(selected + endTag);
  Pane->SetSelStart(before);
}

bool Syn_SelectActTag(TSynEdit* Pane, bool WithRootElement) {
  const std::string text = Pane->Text();
  const size_t caret = static_cast<size_t>(Pane->CaretBytePos() - 1);  // 0-based index of the caret
  // An attribute value is the text between the nearest quote at or after the caret and the nearest
  // quote before it, if that text holds no <, > or =. Example: in a="xy" with the caret at index
  // 3, open is 2 and close is 5, and SetSelectionBytes gets 4 and 6, the value's 0-based bounds 3
  // and 5 plus one.
  const size_t close = text.find('"', caret);
  const size_t open = caret == 0 ? std::string::npos : text.rfind('"', caret - 1);
  if (close != std::string::npos && open != std::string::npos) {
    const std::string value = text.substr(open + 1, close - open - 1);
    if (value.find_first_of("<>=") == std::string::npos) {
      Pane->SetSelectionBytes(static_cast<int>(open) + 2, static_cast<int>(close) + 1);
      return true;
    }
  }
  // Otherwise the element around the caret is selected. An empty tag is selected whole; any other
  // element is bounded by the end that GetEleEndPos finds.
  const int start = GetActEleStartPos(text, static_cast<int>(caret) + 1);
  if (start < 0) return false;
  const std::string tag = GetTagFromInitialPos(text, start);
  if (TagType(tag) == KEmptyTag) {
    Pane->SetSelectionBytes(start, GetActEleEndPos(text, start) + 1);
    return true;
  }
  const std::string name = ElementName(tag);
  const int end = GetEleEndPos(text, name, start);
  if (end < 0) return false;
  if (WithRootElement)
    Pane->SetSelectionBytes(start, end);
  else
    Pane->SetSelectionBytes(start + static_cast<int>(tag.size()), end - static_cast<int>(name.size()) - 3);
  return true;
}

std::string EscapeAmpersandsForXml(const std::string& Text) {
  // Every & is first written &amp;, which turns an existing &amp; into &amp;amp;; the loop then
  // collapses such runs. Example: "a & b &amp; c" becomes "a &amp; b &amp;amp; c" and then "a
  // &amp; b &amp; c".
  std::string text = R_("&&amp;", "&amp;", R_("&", "&amp;", Text));
  while (StrHasStr(text, "&amp;amp;")) text = R_("&amp;amp;", "&amp;", text);
  return text;
}

namespace {

const std::vector<std::string> kXmlKinds = {"xml", "xsl", "xslt", "xcss"};

void paste(TSynEdit* Pane, const std::string& path, bool& Changed) {
  std::string text = QGuiApplication::clipboard()->text().toStdString();
  // Escaping applies only to a path whose extension is one of kXmlKinds; Changed is set even when
  // the clipboard is empty.
  if (StrExists(path) && HasExt(path, kXmlKinds)) text = EscapeAmpersandsForXml(text);
  Pane->SetSelText(text);
  Changed = true;
}

void reload(TSynEdit* Pane, const std::string& path) {
  if (NotStrExists(path)) return;
  // Extensions other than those listed leave the pane untouched.
  if (HasExt(path, {"txt", "css", "js", "mcr"}))
    LoadPlainText(Pane, path);
  else if (HasExt(path, {"xml", "xsl", "xslt"}))
    Syn_LoadXML(Pane, path, true);
}

// The message for text that does not parse; empty when it parses.
std::string parseErrorMessage(const std::string& prefix, const std::string& xml) {
  const gs::XmlParseError error = gs::CheckWellFormedText(xml);
  // An errorCode of 0 means the text parsed.
  return error.errorCode == 0 ? std::string() : NotWellFormedMessage(prefix, error);
}

void checkWellFormed(const TSynEdit* Pane, const std::string& path) {
  if (HasExt(path, {"xml", "xsl", "xslt"})) {
    const std::string error = parseErrorMessage("Not wellformed. ", Pane->Text());
    MessBox(error.empty() ? std::string("Is wellformed") : error);
    return;
  }
  if (!YesNoDlg("No xml extension. Do you want to save with <doc>...</doc> frame?")) return;
  // A non-XML file is checked only after the user agrees, and it is wrapped in a doc element so
  // that text with several top-level elements can pass.
  const std::string error = parseErrorMessage("Snippet is not wellformed. ", "<doc>" + Pane->Text() + "</doc>");
  MessBox(error.empty() ? std::string("Snippet is wellformed") : error);
}

// Saves by extension; true for the XML kinds (handled whether saved or not).
bool save(TSynEdit* Pane, const std::string& path, const std::string& BackupFolder, bool& Changed) {
  if (HasExt(path, {"html", "txt", "css", "js", "mcr"})) {
    // Changed is cleared only when SavePaneFile reports success. The XML kinds return true even
    // when saving failed; the other kinds return false.
    if (SavePaneFile(Pane, path, false, BackupFolder)) Changed = false;
  } else if (HasExt(path, kXmlKinds)) {
    if (SavePaneFile(Pane, path, true, BackupFolder)) Changed = false;
    return true;
  } else {
    MessBox("No matching extension");
  }
  return false;
}

void selectAtCaret(TSynEdit* Pane, bool withRootElement) {
  if (!Syn_SelectActTag(Pane, withRootElement)) MessBox("Could not select element.");
}

}  // namespace

bool Syn_StandardFuncs(TSynEdit* Pane, uint16_t& Key, TShiftState Shift, QLineEdit* FileNameField,
                       QProgressBar* ProgressBar, QWidget* /*Query*/, bool AllowSave, const std::string& IgnoreFuncs,
                       const std::string& BackupFolder, bool& Changed) {
  if (!Pane) return false;
  const std::string path = FileNameField ? FileNameField->text().toStdString() : std::string();
  // ctrl requires Ctrl alone, so Ctrl+Shift+V, for example, does not paste.
  const bool ctrl = Shift == TShiftState(ssCtrl);
  if ((Key == vk::Insert && Shift == TShiftState(ssShift)) || (Key == 'V' && ctrl)) {
    paste(Pane, path, Changed);
    return true;
  }
  // Returning false lets the caller's own handler process Ctrl+C as well.
  if (Key == 'C' && ctrl) {
    QGuiApplication::clipboard()->setText(Pane->WideSelText());
    return false;
  }
  if (Key == 'L' && ctrl && !StrHasStr(IgnoreFuncs, "{CTRL+L}")) {
    reload(Pane, path);
    return true;
  }
  if (Key == 'Q' && ctrl && !StrHasStr(IgnoreFuncs, "{CTRL+Q}")) {
    checkWellFormed(Pane, path);
    return false;
  }
  // Without a name field or AllowSave, Ctrl+S does nothing and counts as not handled.
  if (Key == 'S' && ctrl) return FileNameField && AllowSave && save(Pane, path, BackupFolder, Changed);
  if (Key == vk::F3 && !StrHasStr(IgnoreFuncs, "{F3}")) {
    Syn_DoIndents_(Pane, ProgressBar);
    return true;
  }
  if (Key == vk::F5 && ctrl) {
    Syn_Insert_End_Tag(Pane);
    return true;
  }
  if (Key == vk::F9) {
    // Plain F9 selects with the root element and Ctrl+F9 selects the content only; any other
    // modifiers act like plain F9.
    selectAtCaret(Pane, !ctrl);
    return true;
  }
  return false;
}
