// Paths, files, folders and outside programs. Paths use "/"; a backslash in
// a stored path is read as "/".
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QObject;
class TStringList;

// Joins the parts with one "/" between neighbours; empty parts add nothing.
std::string BuildNewPath(const std::vector<std::string>& Parts);
// BuildNewPath after reading every "\" as "/"; a last part that is a bare
// extension (".xml") joins the name before it, as does a last part after a
// name that ends with "." ("text." + "xml"). Hidden folders (".git") and
// ".." segments always stay parts of their own.
std::string MkPath(const std::vector<std::string>& Parts);
// MkPath, then doubled separators dropped and every "name/.." pair removed
// ("/a/b" + ".." + "c.xml" gives "/a/c.xml"); a leading ".." stays.
std::string MkPath_(const std::vector<std::string>& Parts);

// True for a path from the root ("/..."), the only kind FileExists_ and
// the saves accept.
bool IsAbsolutePath(const std::string& Path);
// The last segment of a path; for an address beginning "http:" (any case)
// the text after its last "/", ":" or "\".
std::string ExtractFileName_(const std::string& Path);
// The folder part of Path without its trailing separator.
std::string ExtractFileDirectory_(const std::string& Path);
// The extension of the name part with its dot (".xml"), cut before a "?"
// (so "page.php?id=3" gives ".php"); empty when the name has no dot.
std::string FileExt(const std::string& Path);
// True when FileExt(Path) equals "." + one of Extensions, ignoring case.
// The entries are given without their dot ("xml"); an entry "." is
// compared as it is.
bool HasExt(const std::string& Path, const std::vector<std::string>& Extensions);
// Path with the extension of its file name replaced by NewExtension (with
// or without its dot); an empty NewExtension removes the extension. Only
// the file name changes, whatever dots the folders hold. A Path shorter than
// two characters gives an empty text.
std::string ReplExt(const std::string& Path, const std::string& NewExtension);
// A lower-case name that is safe as a file name
// ("Ölsaat, Öl & Wein!.txt" gives "oelsaat_oel_amp_wein.txt").
std::string NormaliseFN(const std::string& Name);
// True when a folder of that name exists.
bool DE_(const std::string& Path);

namespace gs {
// Reads a whole file; a UTF-8 byte-order mark at its start is dropped.
// False (with the reason in error) when it cannot be read.
bool ReadFileBytes(const QString& path, std::string& bytes, QString* error = nullptr);
// Writes bytes to a temporary file (path + ".gs-" and six characters,
// marked as the program's own by an extended attribute where the file
// system keeps them) in the same folder and renames it over path, so a
// failed or interrupted write never leaves a half-written file. Marked
// temporaries of that pattern which an earlier run left behind (older than
// this process) are removed first; a user's file of a similar name, which
// carries no mark, stays. BeforeReplace, when given, runs once the bytes are safely on disk
// and before the rename (a backup of the old file goes there, so that a
// save that cannot happen makes none); what it throws abandons the write
// and is thrown on.
bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error = nullptr,
                         const std::function<void()>& BeforeReplace = {});
// WriteFileAtomically in two steps, so that the writes of many files reach
// the disk together instead of one after another: Stage writes the bytes
// into the temporary and starts their way to the disk without waiting;
// Commit waits until they are on disk, runs BeforeReplace and renames the
// temporary over the file. Each step gives false with the reason in error.
// A write that is not committed leaves the file as it was: its temporary
// goes with the object.
class StagedFileWrite {
 public:
  StagedFileWrite() = default;
  StagedFileWrite(StagedFileWrite&& other) noexcept;
  StagedFileWrite& operator=(StagedFileWrite&& other) noexcept;
  StagedFileWrite(const StagedFileWrite&) = delete;
  StagedFileWrite& operator=(const StagedFileWrite&) = delete;
  ~StagedFileWrite();
  bool Stage(const QString& path, std::string_view bytes, QString* error = nullptr);
  bool Commit(QString* error = nullptr, const std::function<void()>& BeforeReplace = {});

 private:
  bool abandon(QString* error, int code);
  int fd_ = -1;
  std::string target_, temporary_;
};
// Makes a folder with the folders it needs; false with the system's reason
// ("Permission denied") when one cannot be made.
bool MakeFolders(const std::string& Folder, std::string& Reason);
// True when path names a regular file (or a link to one): pipes, devices,
// sockets and folders are not documents.
bool IsRegularFile(const std::string& Path);
// True when something is there under Path (a folder, a pipe, a device, a
// socket) but no regular file.
bool IsThereButNotRegularFile(const std::string& Path);
// Path as the system will find it: absolute, every symbolic link of the part
// that exists resolved, and "." and ".." of the part that does not exist yet
// (folders a write would make) taken as written. Empty for an empty Path.
std::string ResolvedPath(const std::string& Path);
// True when Path is Folder or lies in it (both as given: resolve first).
bool LiesInside(const std::string& Path, const std::string& Folder);
// Removes the temporaries that an interrupted write of Path left beside
// it (see WriteFileAtomically); only files that carry the program's own
// mark go, never a user's file of a similar name.
void RemoveLeftoverTemporaries(const std::string& Path);
// The longest line the editor control is given: a longer one would take it
// minutes to lay out, so such a file is refused with a message instead.
inline constexpr size_t KMaxEditorLineBytes = size_t{16} << 20;
// Creates path as a new file holding bytes. No file of that name (not even
// a symbolic link) may exist: nothing earlier can be lost, so the bytes go
// straight into the file, without a temporary copy or a flush to disk.
// False when the file exists or the write fails; a partly written file is
// removed again.
bool WriteNewFile(const std::string& path, std::string_view bytes);
// Copies From into the new file To straight, without a temporary file or
// a flush to disk: there is nothing earlier to lose. False when To exists
// or a read or write fails; a partly written To is removed again.
bool CopyIntoNewFile(const std::string& From, const std::string& To);
}  // namespace gs

// What the user reads when a path that is no regular file is to be opened.
std::string NotARegularFileMessage(const std::string& Path);

// When From is an existing file: makes the folder of To and copies From
// over To (written in full before it replaces To). Copying a file onto
// itself leaves it alone. A missing From does nothing. A failed read or
// write throws gs::Error. True when To was written.
bool CopyFile(const std::string& From, const std::string& To);
// With CheckExistence and an existing To, asks before overwriting; No
// copies nothing.
bool CopyFile(const std::string& From, const std::string& To, bool CheckExistence);
// Gives From the name To; never replaces an existing To. False when the
// rename did not happen.
bool RenameFile_(const std::string& From, const std::string& To);

// File dialogs through the dialog port. Filter is "*.*" or "*" (all files),
// a bare extension ("xsl"), a pattern ("*.xml") or "description|pattern"
// pairs.
// The chosen file, or an empty text when cancelled.
std::string OpenDialog2Str(const std::string& InitialDir, const std::string& Filter);
// Starts in the folder of Edit's text when it exists, else in the program
// folder's SubDir; an existing chosen file becomes Edit's text.
void OpenDialog2Edit(const std::string& SubDir, const std::string& Filter, QObject* Edit);
// Starts in InitialDir when it exists, else in the program folder's
// "styles"; an existing chosen file becomes the text of Target (a combo box
// or an edit field; other objects are left alone); a chosen file that does
// not exist throws gs::Error("File does not exist.").
void OD_(const std::string& InitialDir, QObject* Target);

// Adds the files of Folder (hidden ones included) with their full paths to
// List, only those whose extension is in AllowedExtensions when that is
// given; Counter grows by one per file. With IncludeSubFolders, folders not
// beginning with "." are listed too; links to folders are not followed.
// StatusPanel, when given, shows the list's count at every thousand.
void _ReadDir(TStringList* List, const TStringList* AllowedExtensions, const std::string& Folder, int& Counter,
              bool IncludeSubFolders, QObject* StatusPanel);

// Outside programs run without a shell: no text ever reaches a command
// interpreter. TimeoutMs below 0 waits for the end; a program stopped at
// its time-out gets a line saying so in Errors.
//
// Runs Command with Parameters (a command line: blanks separate arguments,
// double quotes group them, a tripled quote inside quotes is a literal
// quote) and collects its standard and error output, read as they come, as
// bytes into Output and Errors (made here when nullptr, else emptied).
// False when the program could not be started.
bool GetStandardOut(const std::string& Command, const std::string& Parameters, TStringList*& Output,
                    TStringList*& Errors, int TimeoutMs = -1);
// The same with the arguments given one by one.
bool GetStandardOut(const std::string& Command, const QStringList& Arguments, TStringList*& Output,
                    TStringList*& Errors, int TimeoutMs = -1);
// Runs CommandLine (split like Parameters above) in Folder (the current
// folder when empty) and waits for its end; its output is discarded. False
// when it could not be started or was stopped at its time-out.
bool RunCom(const std::string& CommandLine, const std::string& Folder, int TimeoutMs = -1);
// The same with the program and its arguments given one by one: the form
// for every call that passes a file name, which may hold blanks and quotes
// (put "--" before file names where the program accepts it, so that a name
// beginning with "-" is no option).
bool RunCom(const std::string& Program, const QStringList& Arguments, const std::string& Folder,
            int TimeoutMs = -1);

// ---- what a file held when it was read, and the check before a save

namespace gs {
// A file as it was read: its path, size, modification time and a hash of
// its bytes. A stamp that is not known (nothing was read) checks nothing.
struct FileStamp {
  std::string path;
  bool known = false;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  QByteArray hash;
};
// The stamp of the bytes just read from (or written to) Path, whose
// modification time was ModifiedNs (nanoseconds since the epoch).
FileStamp StampOfBytes(const std::string& Path, std::string_view Bytes, int64_t ModifiedNs);
// The stamp of the bytes Path holds now; not known when it cannot be read.
FileStamp StampOfFile(const std::string& Path);
// The modification time of Path in nanoseconds since the epoch; 0 when it
// has none.
int64_t FileModifiedNs(const std::string& Path);
// Path still holds what Stamp says was read: the same size, and the same
// time or else the same bytes (a touch is no change).
// A stamp of another path or not known, and a file that is gone, count as
// unchanged: writing there loses nothing anybody wrote since.
bool FileStillAsRead(const std::string& Path, const FileStamp& Stamp);
// The check every save of a document, dictionary or profile makes before
// it writes Path: when the file changed on disk since it was read (another
// window or program saved it), the user is asked whether to write over
// those changes. True when the save may write; false means nothing may be
// written.
bool MayWriteOver(const std::string& Path, const FileStamp& Stamp);
}  // namespace gs
