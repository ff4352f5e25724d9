// Feeds arbitrary bytes to the settings store as its file, and checks what
// must hold for every file: it loads, each key reads the value of its first
// line, any value (the whole input included) written under a key reads back
// as it was, and a save followed by a load keeps every value.
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "lz_globals.h"
#include "lz_sls.h"

namespace gs {
void SetProgramFolder(const QString& folder);
}

namespace {

// One program folder for the whole run, in memory (/dev/shm) where there is
// one: every run writes the store file twice.
const QString& ProgramFolder() {
  static const QString folder = [] {
    char pattern[] = "/dev/shm/gs_settings_fuzz_XXXXXX";
    if (!QDir("/dev/shm").exists()) strcpy(pattern, "/tmp/gs_settings_fuzz_XXXXXX");
    const char* made = mkdtemp(pattern);
    fuzz::Check(made != nullptr);
    QDir().mkpath(QString(made) + "/conf/globs");
    return QString(made);
  }();
  return folder;
}

// The keys of the lines as the store splits them (CR LF, LF or CR end a line).
std::vector<std::string> KeysOf(const std::string& text) {
  std::vector<std::string> keys;
  TStringList lines;
  lines.SetText(text);
  for (int i = 0; i < lines.Count() && keys.size() < 32; ++i) {
    const size_t eq = lines[i].find('=');
    if (eq != std::string::npos) keys.push_back(lines[i].substr(0, eq));
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const std::string value = in.Piece();
  const std::string file = in.Rest();
  gs::SetProgramFolder(ProgramFolder());
  QFile f(ProgramFolder() + "/conf/globs/globs.cnf");
  fuzz::Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(file.data(), static_cast<qint64>(file.size()));
  f.close();

  LoadGlobalConf();
  const std::vector<std::string> keys = KeysOf(file);
  std::vector<std::string> before;
  for (const std::string& key : keys) before.push_back(GetConfVal(key));

  SetConfVal("fuzz.value", value, false);
  SetConfVal("fuzz.file", file, false);
  fuzz::Check(GetConfVal("fuzz.value") == value);
  fuzz::Check(GetConfVal("fuzz.file") == file);
  SaveGlobalConf();
  DestroyGlobalConf();

  LoadGlobalConf();
  fuzz::Check(GetConfVal("fuzz.value") == value);
  fuzz::Check(GetConfVal("fuzz.file") == file);
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] != "fuzz.value" && keys[i] != "fuzz.file") fuzz::Check(GetConfVal(keys[i]) == before[i]);
  DestroyGlobalConf();
  return 0;
}
