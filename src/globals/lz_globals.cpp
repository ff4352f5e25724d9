#include "lz_globals.h"

#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lz_files.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_time.h"

TStringList* GlobalConf = nullptr;
bool WritingGlobalConf = false;
bool AfterSplash = false;

namespace {

QString programFolderOverride;

const std::vector<std::string> kStorePath = {"conf", "globs", "globs.cnf"};

// Writes text to path through a temporary file renamed over the old one.
void writeAtomically(const std::string& path, const std::string& text) {
  QString error;
  if (!gs::WriteFileAtomically(QString::fromStdString(path), text, &error))
    throw gs::Error("Could not write the settings file " + path + ": " + error.toStdString());
}

// Index of the first line whose key is exactly Key, or -1.
int findKeyLine(const std::string& Key) {
  if (!GlobalConf) return -1;
  for (int i = 0; i < GlobalConf->Count(); ++i) {
    const std::string& line = (*GlobalConf)[i];
    if (line.size() > Key.size() && line[Key.size()] == '=' && line.compare(0, Key.size(), Key) == 0) return i;
  }
  return -1;
}

// A stored value is one line: CR is written "#13", LF "#10", and a "#"
// that would otherwise be read as the start of one of these (or of its own
// escape "#35") is written "#35". Any other "#" stands for itself, so the
// values earlier versions wrote (which never held a line break, and use
// "#,#" in combo-box lists and "#13#10" in list boxes) read as they did.
bool startsEscape(const std::string& text, size_t at) {
  return text.compare(at, 2, "13") == 0 || text.compare(at, 2, "10") == 0 || text.compare(at, 2, "35") == 0;
}

std::string encodeValue(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r')
      out += "#13";
    else if (c == '\n')
      out += "#10";
    else if (c == '#' && startsEscape(value, i + 1))
      out += "#35";
    else
      out += c;
  }
  return out;
}

std::string decodeValue(const std::string& stored) {
  if (stored.find('#') == std::string::npos) return stored;
  std::string out;
  out.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] != '#' || !startsEscape(stored, i + 1)) {
      out += stored[i];
      continue;
    }
    const char code = stored[i + 1] == '3' && stored[i + 2] == '5' ? '#' : stored[i + 2] == '3' ? '\r' : '\n';
    out += code;
    i += 2;
  }
  return out;
}

}  // namespace

namespace gs {
void SetProgramFolder(const QString& folder) { programFolderOverride = folder; }
}  // namespace gs

void LoadGlobalConf(QObject* Pane) {
  delete GlobalConf;
  GlobalConf = new TStringList();
  const std::string path = MakeApplicationPath(kStorePath);
  if (!FileExists_(path) || !GlobalConf->LoadFromFile(QString::fromStdString(path))) {
    MessBox("Config not found: " + path);
    return;
  }
  if (Pane) SetText(Pane, QString::fromStdString(GlobalConf->Text()));
}

void SaveGlobalConf(QObject* Pane, bool WithTimeStamp) {
  if (WritingGlobalConf || !GlobalConf) return;
  WritingGlobalConf = true;
  struct ClearFlag {
    ~ClearFlag() { WritingGlobalConf = false; }
  } clearOnEveryExit;

  const std::string path = MakeApplicationPath(kStorePath);
  const std::string datedPath = MakeApplicationPath({"conf", "globs", "globs_" + NormalizedNow() + ".cnf"});
  if (!FileExists_(path)) EnsureDirectories(path);
  const std::string text = GlobalConf->Text();
  if (NotStrExists(text)) return;
  writeAtomically(path, text);
  if (WithTimeStamp) writeAtomically(datedPath, text);
  if (Pane) SetText(Pane, QString::fromStdString(text));
}

void DestroyGlobalConf() {
  delete GlobalConf;
  GlobalConf = nullptr;
}

std::string GetConfVal(const std::string& Key) {
  const int i = findKeyLine(Key);
  return i < 0 ? std::string() : decodeValue((*GlobalConf)[i].substr(Key.size() + 1));
}

void SetConfVal(const std::string& Key, const std::string& Value, bool Write) {
  if (!GlobalConf) return;
  const int i = findKeyLine(Key);
  const std::string line = Key + "=" + encodeValue(Value);
  if (i >= 0)
    GlobalConf->SetString(i, line);
  else
    GlobalConf->Add(line);
  if (Write) SaveGlobalConf();
}

QString StartDir() {
  QString dir = programFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath() : programFolderOverride;
  if (!dir.endsWith('/')) dir += '/';
  return dir;
}

std::string MakeApplicationPath(const std::vector<std::string>& Parts) {
  std::vector<std::string> all;
  all.reserve(Parts.size() + 1);
  all.push_back(StartDir().toStdString());
  all.insert(all.end(), Parts.begin(), Parts.end());
  return MkPath(all);
}

std::string MakeApplicationPath(const std::vector<std::string>& Parts, bool EnsureSolidus) {
  std::string path = MakeApplicationPath(Parts);
  if (EnsureSolidus)
    for (char& c : path)
      if (c == '\\') c = '/';
  return path;
}

bool FileExists_(const QString& Path) {
  if (Path.size() < 2 || !Path.startsWith('/')) return false;
  const QFileInfo info(Path);
  return info.exists() && !info.isDir();
}

bool FileExists_(const std::string& Path) { return FileExists_(QString::fromStdString(Path)); }

void EnsureDirectories(const std::string& Path) { EnsureDirectories(Path, ""); }

void EnsureDirectories(const std::string& Path, const std::string& Options) {
  if (NotStrExists(Path)) return;
  const std::string folder = StrHasStr(Options, "isDir", false) ? Path : ExtractFileDirectory_(Path);
  if (folder.empty() || DE_(folder)) return;
  QDir().mkpath(QString::fromStdString(folder));
}

int64_t STI(const QString& Text) {
  bool ok = false;
  const qint64 v = Text.toLongLong(&ok);
  return ok ? v : -1;
}

int64_t STI(const std::string& Text) { return STI(QString::fromStdString(Text)); }

std::string RTS(double Value, char Point) {
  std::string s = QString::number(Value, 'g', 15).toStdString();
  if (Point == '.')
    for (char& c : s)
      if (c == ',') c = '.';
  return s;
}

std::string RTS(double Value, int Decimals) {
  if (Decimals < 0) return {};
  char buf[400];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", Decimals, Value);
  return (n < 0 || n >= static_cast<int>(sizeof buf)) ? std::string() : std::string(buf, n);
}

std::string FormattedIntToStr_(int64_t Value, int Width, char FillChar) {
  std::string s = std::to_string(Value);
  if (static_cast<int>(s.size()) < Width) s.insert(0, Width - s.size(), FillChar);
  return s;
}

namespace gs {

void ReturnFreedMemory() {
  malloc_trim(0);
  // The allocator asks the kernel for huge pages (the program's allocator
  // setting); its background collapsing would fill the pages just given
  // back into whole huge pages again within minutes. None are made until
  // the next long work starts.
  prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
}

void AllowHugePages() { prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0); }

}  // namespace gs
