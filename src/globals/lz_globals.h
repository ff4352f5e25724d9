// The settings store, the program-folder paths and a few conversions used
// everywhere.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class QObject;
class TStringList;

// The store: key=value lines, mirrored in conf/globs/globs.cnf. It exists
// from LoadGlobalConf to DestroyGlobalConf; meanwhile reads give empty
// values and writes do nothing.
extern TStringList* GlobalConf;
extern bool WritingGlobalConf;
// Set by the splash window; the control window draws its bookmark page only
// once it is set.
extern bool AfterSplash;

// Creates the store and reads the file; Pane (a control with a "text" or
// "plainText" property, or nullptr) gets the file's text. A missing file is
// reported with "Config not found: " and leaves the store empty.
void LoadGlobalConf(QObject* Pane = nullptr);
// Writes the store (atomically: a crash never leaves a truncated file), and
// a dated copy globs_<NormalizedNow>.cnf when WithTimeStamp. A blank store
// is never written. A failed write throws gs::Error with the path.
void SaveGlobalConf(QObject* Pane = nullptr, bool WithTimeStamp = false);
void DestroyGlobalConf();
// The value of the first line that starts with Key followed by "=".
// Values are stored on one line: CR as "#13", LF as "#10", and a "#" that
// would read as one of these as "#35"; reading undoes it.
std::string GetConfVal(const std::string& Key);
// Replaces the first line of Key, or appends one; with Write, saves at once.
// Any value may be given, line breaks included.
void SetConfVal(const std::string& Key, const std::string& Value, bool Write);

// The program folder with its trailing "/".
QString StartDir();
std::string MakeApplicationPath(const std::vector<std::string>& Parts);
std::string MakeApplicationPath(const std::vector<std::string>& Parts, bool EnsureSolidus);
// True only for an absolute path naming an existing file (not a folder).
bool FileExists_(const std::string& Path);
bool FileExists_(const QString& Path);
void EnsureDirectories(const std::string& Path);
// Options containing "isDir" (any case): Path itself is the folder to make.
void EnsureDirectories(const std::string& Path, const std::string& Options);

int64_t STI(const std::string& Text);
int64_t STI(const QString& Text);
std::string RTS(double Value, char Point);
std::string RTS(double Value, int Decimals);
std::string FormattedIntToStr_(int64_t Value, int Width, char FillChar);
inline bool A_(const void* Object) { return Object != nullptr; }

namespace gs {
// Points the program folder somewhere else (tests use a temporary folder);
// an empty path returns to the folder of the executable.
void SetProgramFolder(const QString& folder);
// Hands memory the program freed back to the system, so that closing a
// window with a large document shrinks the process again, and keeps it
// back while the program is idle: no huge pages until AllowHugePages.
void ReturnFreedMemory();
// Lets the allocator's huge pages speed up long work again (every start of
// work beside the window calls it).
void AllowHugePages();
}  // namespace gs
