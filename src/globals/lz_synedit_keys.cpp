#include "lz_synedit_keys.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <vector>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_time.h"
#include "lz_types.h"
#include "lz_xmltext.h"

namespace {

std::string trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

bool samePath(const std::string& a, const std::string& b) {
  return QFileInfo(QString::fromStdString(a)).absoluteFilePath() ==
         QFileInfo(QString::fromStdString(b)).absoluteFilePath();
}

std::string backupTarget(const std::string& BackupFolder, const std::string& FilePath) {
  const std::string stamp = NormalizedNow();
  const std::string name = ExtractFileName_(FilePath);
  if (StrExists(BackupFolder) && DE_(BackupFolder)) {
    const std::string ext = FileExt(name);
    const std::string stem = name.substr(0, name.size() - ext.size());
    return MkPath_({BackupFolder, stem + "_" + stamp + ext});
  }
  if (!FileExists_(FilePath)) return std::string();
  const size_t dot = name.rfind('.');
  const size_t at = dot == std::string::npos ? 0 : dot;
  const std::string dated = name.substr(0, at) + "__" + stamp + name.substr(at);
  return MkPath_({ExtractFileDirectory_(FilePath), "backup", dated});
}

}  // namespace

void Syn_Backup(const std::string& BackupFolder, const std::string& FilePath) {
  const std::string target = backupTarget(BackupFolder, FilePath);
  // A backup must never overwrite the file it protects.
  if (target.empty() || samePath(target, FilePath)) return;
  EnsureDirectories(target);
  CopyFile(FilePath, target);
}

void Syn_SaveTxt(const TSynEdit* Pane, const std::string& FilePath) {
  EnsureDirectories(FilePath);
  if (!Pane->Lines().SaveToFile(QString::fromStdString(FilePath))) throw gs::Error("Could not write " + FilePath);
  MessBox("Saved to " + FilePath);
}

void Syn_DoIndents_(TSynEdit* Pane, QProgressBar* ProgressBar) {
  const int count = Pane->Lines().Count();
  if (ProgressBar) ProgressBar->setRange(0, count);
  std::vector<std::string> open;
  bool inExample = false;
  std::string joined;
  for (int i = 0; i < count; ++i) {
    const std::string line = Pane->Lines()[i];
    const std::string text = trimmed(line);
    std::string indented;
    if (text.empty()) {
      indented.clear();
    } else if (inExample) {
      indented = line;
    } else {
      const int depth = static_cast<int>(open.size()) - (text.rfind("</", 0) == 0 ? 1 : 0);
      indented = std::string(static_cast<size_t>(std::max(depth, 0) * 3), ' ') + text;
    }
    for (size_t j = text.find('<'); j != std::string::npos; j = text.find('<', j + 1)) {
      const std::string tag = GetTagFromInitialPos(text, static_cast<int>(j) + 1);
      const int16_t type = TagType(tag);
      if (type == KEndTag) {
        if (!open.empty()) open.pop_back();
        if (ElementName(tag) == "egXML") inExample = false;
      } else if (type == KStartTag) {
        open.push_back(ElementName(tag));
        if (open.back() == "egXML") inExample = true;
      }
    }
    joined += indented;
    if (i + 1 < count) joined += "\r\n";
    if (ProgressBar) ProgressBar->setValue(i);
  }
  if (joined != Pane->Text()) Pane->ReplaceWholeText(joined);
}

void Syn_Insert_End_Tag(TSynEdit* Pane) {
  const std::string text = Pane->Text();
  int closed = 0;
  std::string endTag;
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
  const int before = Pane->SelStart() + static_cast<int>(QString::fromStdString(selected).size());
  Pane->SetSelText(selected + endTag);
  Pane->SetSelStart(before);
}

bool Syn_SelectActTag(TSynEdit* Pane, bool WithRootElement) {
  const std::string text = Pane->Text();
  const size_t caret = static_cast<size_t>(Pane->CaretBytePos() - 1);  // 0-based index of the caret
  const size_t close = text.find('"', caret);
  const size_t open = caret == 0 ? std::string::npos : text.rfind('"', caret - 1);
  if (close != std::string::npos && open != std::string::npos) {
    const std::string value = text.substr(open + 1, close - open - 1);
    if (value.find_first_of("<>=") == std::string::npos) {
      Pane->SetSelectionBytes(static_cast<int>(open) + 2, static_cast<int>(close) + 1);
      return true;
    }
  }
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
