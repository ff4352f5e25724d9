#include "lz_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lz_dialogs.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_types.h"

namespace {

std::string slashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

bool isBareExtension(const std::string& part) {
  return part.size() > 1 && part[0] == '.' && part != ".." && part.find('/') == std::string::npos;
}

// A path whose last segment is "." or "..": an extension never joins it.
bool endsWithDotSegment(const std::string& built) {
  const size_t slash = built.rfind('/');
  const std::string last = built.substr(slash == std::string::npos ? 0 : slash + 1);
  return last == "." || last == "..";
}

// A name such as "text." whose dot asks for the extension that follows.
bool endsWithNameDot(const std::string& built) {
  if (built.empty() || built.back() != '.') return false;
  const size_t slash = built.rfind('/');
  const std::string last = built.substr(slash == std::string::npos ? 0 : slash + 1);
  return last != "." && last != ".." && last.size() > 1;
}

}  // namespace

std::string BuildNewPath(const std::vector<std::string>& Parts) {
  std::string built;
  for (const std::string& raw : Parts) {
    if (raw.empty()) continue;
    std::string part = raw;
    if (built.empty()) {
      built = part;
      continue;
    }
    const bool endsSep = built.back() == '/' || built.back() == '\\';
    const bool startsSep = part[0] == '/' || part[0] == '\\';
    if (endsSep && startsSep) part.erase(0, 1);
    if (!endsSep && !startsSep) built += '/';
    built += part;
  }
  return built;
}

std::string MkPath(const std::vector<std::string>& Parts) {
  std::vector<std::string> parts;
  parts.reserve(Parts.size());
  for (const std::string& p : Parts)
    if (!p.empty()) parts.push_back(slashes(p));
  std::string lastGlued;
  if (parts.size() > 1) {
    const std::string& last = parts.back();
    const std::string& before = parts[parts.size() - 2];
    if (isBareExtension(last) && before.back() != '/' && !endsWithDotSegment(before)) {
      lastGlued = last;
    } else if (endsWithNameDot(before) && last[0] != '.' && last[0] != '/') {
      lastGlued = last;
    }
    if (!lastGlued.empty()) parts.pop_back();
  }
  std::string path = BuildNewPath(parts);
  if (!lastGlued.empty()) {
    if (path.back() == '.' && lastGlued[0] == '.') path.pop_back();
    path += lastGlued;
  }
  std::string collapsed;
  collapsed.reserve(path.size());
  for (char c : path)
    if (!(c == '/' && !collapsed.empty() && collapsed.back() == '/')) collapsed += c;
  return collapsed;
}

bool IsAbsolutePath(const std::string& Path) { return Path.size() >= 2 && Path[0] == '/'; }

std::string ExtractFileDirectory_(const std::string& Path) {
  const std::string p = slashes(Path);
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

bool DE_(const std::string& Path) {
  return !Path.empty() && QFileInfo(QString::fromStdString(slashes(Path))).isDir();
}

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Folder and name joined by one "/"; unlike MkPath, a name that begins
// with a dot (".gitignore") stays a name of its own.
std::string joinName(const std::string& folder, const std::string& name) {
  std::string f = slashes(folder);
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f == "/" ? "/" + name : f + "/" + name;
}

size_t nameStart(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? 0 : sep + 1;
}

}  // namespace

std::string MkPath_(const std::vector<std::string>& Parts) {
  const std::string joined = MkPath(Parts);
  std::vector<std::string> kept;
  size_t from = 0;
  while (from <= joined.size()) {
    size_t to = joined.find('/', from);
    if (to == std::string::npos) to = joined.size();
    const std::string piece = joined.substr(from, to - from);
    from = to + 1;
    if (piece.empty() || piece == ".") continue;
    if (piece == ".." && !kept.empty() && kept.back() != "..")
      kept.pop_back();
    else
      kept.push_back(piece);
  }
  const bool absolute = !joined.empty() && joined[0] == '/';
  std::string path = absolute ? "/" : "";
  for (size_t i = 0; i < kept.size(); ++i) path += (i ? "/" : "") + kept[i];
  if (path.empty() && joined == ".") path = ".";
  return path;
}

std::string ExtractFileName_(const std::string& Path) {
  if (SSOS("http:", Path, false)) {
    const size_t p = Path.find_last_of("/:\\");
    return Path.substr(p + 1);
  }
  return Path.substr(nameStart(Path));
}

std::string FileExt(const std::string& Path) {
  const std::string name = Path.substr(nameStart(Path));
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  const std::string ext = name.substr(dot);
  return ext.substr(0, ext.find('?'));
}

bool HasExt(const std::string& Path, const std::vector<std::string>& Extensions) {
  const QString ext = q(FileExt(Path));
  for (const std::string& e : Extensions) {
    const QString wanted = e == "." ? QStringLiteral(".") : "." + q(e);
    if (ext.compare(wanted, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

std::string ReplExt(const std::string& Path, const std::string& NewExtension) {
  if (Path.size() < 2) return {};
  const size_t start = nameStart(Path);
  const size_t dot = Path.rfind('.');
  const std::string stem = dot != std::string::npos && dot >= start ? Path.substr(0, dot) : Path;
  const size_t extStart = NewExtension.find_first_not_of('.');
  const std::string ext = extStart == std::string::npos ? "" : NewExtension.substr(extStart);
  return ext.empty() ? stem : stem + "." + ext;
}

std::string NormaliseFN(const std::string& Name) {
  const std::string ext = FileExt(Name);
  std::string s = ext.empty() ? Name : R_(ext, "", Name);
  s = gs::LowerAscii(R_(".", "_", s));
  for (const char* dropped : {"'", "\u2018", "\u2019", "\u201C", "\u201D", "\u2026", "!", "?", ",", ";", "="})
    s = R_(dropped, "", s);
  static const std::pair<const char*, const char*> replaced[] = {
      {" ", "_"},  {"(", "_"},  {")", "_"},  {"&", "_amp_"}, {"%", "_perc_"},  {"\u00D6", "oe"}, {"\u00F6", "oe"},
      {"\u00FC", "ue"}, {"\u00E9", "e"}, {"\u00E8", "e"}, {"-", "_"}, {"\u2013", "_"}};
  for (const auto& [from, to] : replaced) s = R_(from, to, s);
  s += "." + ext;
  for (int i = 0; i < 2; ++i) s = R_("_.", ".", s);
  for (int i = 0; i < 3; ++i) s = R_("__", "_", s);
  return R_("..", ".", s);
}

namespace gs {

bool IsRegularFile(const std::string& Path) {
  struct stat info {};
  return ::stat(Path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ResolvedPath(const std::string& Path) {
  if (Path.empty()) return std::string();
  // The longest leading part that exists is resolved by the system; what
  // follows names nothing yet, so no link can hide in it.
  std::string existing = QDir::isAbsolutePath(QString::fromStdString(Path))
                             ? Path
                             : QDir::current().absoluteFilePath(QString::fromStdString(Path)).toStdString();
  std::string rest;
  for (;;) {
    if (char* real = realpath(existing.c_str(), nullptr)) {
      std::string resolved(real);
      free(real);
      if (rest.empty()) return resolved;
      return QDir::cleanPath(QString::fromStdString(resolved + "/" + rest)).toStdString();
    }
    const size_t slash = existing.find_last_of('/');
    if (slash == std::string::npos || existing == "/") return std::string();
    rest = existing.substr(slash + 1) + (rest.empty() ? std::string() : "/" + rest);
    existing = slash == 0 ? std::string("/") : existing.substr(0, slash);
  }
}

bool LiesInside(const std::string& Path, const std::string& Folder) {
  if (Path.empty() || Folder.empty()) return false;
  std::string folder = Folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder == "/") return Path[0] == '/';
  return Path == folder ||
         (Path.size() > folder.size() && Path.compare(0, folder.size(), folder) == 0 && Path[folder.size()] == '/');
}

bool IsThereButNotRegularFile(const std::string& Path) {
  struct stat info {};
  return !Path.empty() && ::stat(Path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool MakeFolders(const std::string& Folder, std::string& Reason) {
  for (size_t slash = Folder.find('/', 1);; slash = Folder.find('/', slash + 1)) {
    const std::string step = Folder.substr(0, slash);
    struct stat info {};
    const bool exists = !step.empty() && ::stat(step.c_str(), &info) == 0;
    if (exists && !S_ISDIR(info.st_mode)) {
      Reason = strerror(ENOTDIR);
      return false;
    }
    if (!exists && !step.empty() && ::mkdir(step.c_str(), 0777) != 0 && errno != EEXIST) {
      Reason = strerror(errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

bool ReadFileBytes(const QString& path, std::string& bytes, QString* error) {
  // Opening a pipe would wait for a writer: only regular files are read.
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (error) *error = "not a regular file";
    return false;
  }
  QFile file(path);
  QByteArray data;
  if (file.open(QIODevice::ReadOnly)) data = file.readAll();
  if (!file.isOpen() || file.error() != QFile::NoError) {
    if (error) *error = file.errorString();
    return false;
  }
  const int bom = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  bytes.assign(data.constData() + bom, data.size() - bom);
  return true;
}

namespace {

// The file a write to path lands in: the target of a symbolic link (of a
// chain of them), else path itself.
std::string writeTarget(const std::string& path) {
  std::string target = path;
  for (int hops = 0; hops < 40; ++hops) {
    char link[4096];
    const ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
    if (n < 0) break;
    std::string next(link, static_cast<size_t>(n));
    if (next.empty() || next[0] != '/') {
      const size_t slash = target.rfind('/');
      next = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + next;
    }
    target = next;
  }
  return target;
}

// The process's file-creation mask, read without changing it: setting it
// to read it back would, for a moment, give files that another thread
// creates no mask at all. Where the system does not tell, it is set and
// put back.
mode_t fileCreationMask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Writes all bytes to fd; 0, or the system's error code.
int writeAll(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// The mode a new file gets from the process's file-creation mask.
mode_t newFileMode() { return 0666 & ~fileCreationMask(); }

bool fail(QString* error, int code) {
  if (error) *error = QString::fromLocal8Bit(strerror(code));
  return false;
}

struct timespec realTimeNow() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

// When this program started (its static objects are made then), as file
// times count.
const struct timespec kProcessStart = realTimeNow();

bool olderThan(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The extended attribute that marks a temporary of a write as the
// program's own while it is being written: no user's file carries it, so
// a name that merely looks like a temporary's is never taken for one. It
// goes again before the temporary becomes the file.
constexpr const char* KOwnTemporaryMark = "user.glossmith.temporary";
constexpr std::string_view KOwnTemporaryValue = "glossmith";

void markAsOwnTemporary(int fd) {
  // A file system without extended attributes keeps no mark: such a
  // temporary, left by a write cut off, is then never removed by us.
  (void)::fsetxattr(fd, KOwnTemporaryMark, KOwnTemporaryValue.data(), KOwnTemporaryValue.size(), 0);
}

bool markedAsOwnTemporary(const std::string& path) {
  char value[32];
  const ssize_t n = ::lgetxattr(path.c_str(), KOwnTemporaryMark, value, sizeof value);
  return n == static_cast<ssize_t>(KOwnTemporaryValue.size()) &&
         std::string_view(value, static_cast<size_t>(n)) == KOwnTemporaryValue;
}

// Whether Name is a temporary that an interrupted write left in Folder:
// a regular file named <target> + ".gs-" + six letters or digits (as
// mkstemp makes them) that carries the program's mark, last changed before
// this process started, so no write under way is touched.
bool isLeftoverTemporary(const std::string& Folder, const std::string& Name) {
  const size_t marker = Name.rfind(".gs-");
  if (marker == std::string::npos || marker == 0 || Name.size() != marker + 4 + 6) return false;
  if (!std::all_of(Name.begin() + static_cast<long>(marker + 4), Name.end(),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
    return false;
  struct stat info {};
  return ::lstat((Folder + Name).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         olderThan(info.st_mtim, kProcessStart) && markedAsOwnTemporary(Folder + Name);
}

// Removes what an interrupted write of target left. A folder is read once
// a process: a leftover is older than the process, so none turns up later,
// and a run writing thousands of files into one folder does not read the
// folder again for each.
void removeLeftoverTemporaries(const std::string& target) {
  static std::mutex guard;
  static std::unordered_map<std::string, std::vector<std::string>> leftoversByFolder;
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
  const std::string prefix = target.substr(slash == std::string::npos ? 0 : slash + 1) + ".gs-";
  const std::lock_guard<std::mutex> lock(guard);
  auto [listed, isNew] = leftoversByFolder.try_emplace(folder);
  std::vector<std::string>& leftovers = listed->second;
  if (isNew) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
      leftoversByFolder.erase(listed);
      return;
    }
    while (const dirent* entry = ::readdir(dir))
      if (isLeftoverTemporary(folder, entry->d_name)) leftovers.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  std::erase_if(leftovers, [&](const std::string& name) {
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    ::unlink((folder + name).c_str());
    return true;
  });
}

}  // namespace

void RemoveLeftoverTemporaries(const std::string& Path) {
  if (!Path.empty()) removeLeftoverTemporaries(writeTarget(Path));
}

bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error,
                         const std::function<void()>& BeforeReplace) {
  StagedFileWrite write;
  return write.Stage(path, bytes, error) && write.Commit(error, BeforeReplace);
}

StagedFileWrite::StagedFileWrite(StagedFileWrite&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, std::string())) {}

StagedFileWrite& StagedFileWrite::operator=(StagedFileWrite&& other) noexcept {
  if (this != &other) {
    abandon(nullptr, 0);
    fd_ = std::exchange(other.fd_, -1);
    target_ = std::move(other.target_);
    temporary_ = std::exchange(other.temporary_, std::string());
  }
  return *this;
}

StagedFileWrite::~StagedFileWrite() { abandon(nullptr, 0); }

// Drops what was staged (the temporary and its descriptor); false with the
// reason for code.
bool StagedFileWrite::abandon(QString* error, int code) {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  fd_ = -1;
  temporary_.clear();
  return fail(error, code);
}

bool StagedFileWrite::Stage(const QString& path, std::string_view bytes, QString* error) {
  abandon(nullptr, 0);
  target_ = writeTarget(path.toStdString());
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  // A file the user may not write stays as it is, even though the folder
  // would let a new file replace it.
  if (exists && ::access(target_.c_str(), W_OK) != 0) return fail(error, errno);
  removeLeftoverTemporaries(target_);

  std::string temporary = target_ + ".gs-XXXXXX";
  fd_ = ::mkstemp(temporary.data());
  if (fd_ < 0) return fail(error, errno);
  temporary_ = std::move(temporary);
  markAsOwnTemporary(fd_);
  if (const int code = writeAll(fd_, bytes)) return abandon(error, code);
  // The replacement keeps the old file's permission bits and, where the
  // system lets us, its owner.
  if (exists) {
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0 && errno != EPERM) return abandon(error, errno);
    if (::fchmod(fd_, old.st_mode & 07777) != 0) return abandon(error, errno);
  } else if (::fchmod(fd_, newFileMode()) != 0) {
    return abandon(error, errno);
  }
  // Only a start: Commit's flush is what makes the bytes safe.
  ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
}

bool StagedFileWrite::Commit(QString* error, const std::function<void()>& BeforeReplace) {
  if (fd_ < 0) return fail(error, EBADF);
  if (::fsync(fd_) != 0) return abandon(error, errno);
  // The file the temporary becomes is the user's: it carries no mark.
  if (::fremovexattr(fd_, KOwnTemporaryMark) != 0 && errno != ENODATA && errno != ENOTSUP)
    return abandon(error, errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return abandon(error, errno);
  if (BeforeReplace) {
    try {
      BeforeReplace();
    } catch (...) {
      abandon(nullptr, 0);
      throw;
    }
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return abandon(error, errno);
  temporary_.clear();
  return true;
}

bool WriteNewFile(const std::string& path, std::string_view bytes) {
  // O_EXCL refuses an existing name, a symbolic link included; the mode is
  // the one the file-creation mask gives any new file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = writeAll(fd, bytes) == 0;
  if (::close(fd) == 0 && written) return true;
  ::unlink(path.c_str());
  return false;
}

namespace {

// Copies the rest of In into Out: in the kernel where the file system can,
// else through a buffer. False when a read or write fails.
bool copyBytes(int In, int Out) {
  bool inKernel = true;
  std::vector<char> buffer;
  for (;;) {
    if (inKernel) {
      const ssize_t n = ::copy_file_range(In, nullptr, Out, nullptr, size_t{1} << 30, 0);
      if (n == 0) return true;
      if (n > 0) continue;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
      inKernel = false;
      buffer.resize(size_t{1} << 20);
    }
    const ssize_t n = ::read(In, buffer.data(), buffer.size());
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || writeAll(Out, std::string_view(buffer.data(), static_cast<size_t>(n))) != 0) return false;
  }
}

}  // namespace

bool CopyIntoNewFile(const std::string& From, const std::string& To) {
  // No wait on a pipe's writer: only a regular file is copied.
  const int in = ::open(From.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat source {};
  if (::fstat(in, &source) != 0 || !S_ISREG(source.st_mode)) {
    ::close(in);
    return false;
  }
  // O_EXCL refuses an existing name, a symbolic link included.
  const int out = ::open(To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    ::close(in);
    return false;
  }
  const bool copied = copyBytes(in, out);
  ::close(in);
  if (::close(out) == 0 && copied) return true;
  ::unlink(To.c_str());
  return false;
}

}  // namespace gs

std::string NotARegularFileMessage(const std::string& Path) {
  return Path + " is not a regular file (a pipe, a device or a folder) and is not opened.";
}

bool CopyFile(const std::string& From, const std::string& To) {
  if (!FileExists_(From) || To.empty()) return false;
  const QString from = q(slashes(From));
  const QString to = q(slashes(To));
  const QFileInfo target(to);
  if (target.exists() && target.canonicalFilePath() == QFileInfo(from).canonicalFilePath()) return false;
  EnsureDirectories(slashes(To));
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) throw gs::Error("Cannot read " + From + ": " + in.errorString().toStdString());
  QSaveFile out(to);
  if (!out.open(QIODevice::WriteOnly))
    throw gs::Error("Cannot write " + To + ": " + out.errorString().toStdString());
  constexpr qint64 kChunk = 1 << 20;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    if (chunk.isEmpty() && in.error() != QFile::NoError)
      throw gs::Error("Cannot read " + From + ": " + in.errorString().toStdString());
    if (out.write(chunk) != chunk.size())
      throw gs::Error("Cannot write " + To + ": " + out.errorString().toStdString());
  }
  if (!out.commit()) throw gs::Error("Cannot write " + To + ": " + out.errorString().toStdString());
  return true;
}

bool CopyFile(const std::string& From, const std::string& To, bool CheckExistence) {
  if (CheckExistence && FileExists_(slashes(To)) && !YesNoDlg(To + " exists. Do you want to overwrite?")) return false;
  return CopyFile(From, To);
}

bool RenameFile_(const std::string& From, const std::string& To) {
  const std::string from = slashes(From), to = slashes(To);
  if (from.empty() || to.empty()) return false;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // File systems without the no-replace rename, and moves to another
  // device: Qt's rename refuses an existing target as well.
  if (errno == EINVAL || errno == ENOSYS || errno == EXDEV) return QFile::rename(q(from), q(to));
  return false;
}

namespace {

// "*.*" and "*" offer every file; "xsl" offers *.xsl; Windows-style
// "description|pattern|..." pairs become Qt's "description (pattern);;...".
QString qtFilter(const std::string& filter) {
  const QString allFiles = QStringLiteral("All files (*)");
  auto pattern = [](QString p) {
    p = p.trimmed();
    if (p == "*.*") return QStringLiteral("*");
    if (!p.contains('*') && !p.isEmpty()) {
      while (p.startsWith('.')) p.remove(0, 1);
      p = "*." + p;
    }
    return p.replace(';', ' ');
  };
  const QString f = q(filter).trimmed();
  if (f.isEmpty() || f == "*.*" || f == "*") return allFiles;
  if (!f.contains('|')) return "Files (" + pattern(f) + ")";
  const QStringList parts = f.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i].trimmed() + " (" + pattern(parts[i + 1]) + ")";
  return filters.isEmpty() ? allFiles : filters.join(";;");
}

QString chooseFile(const QString& folder, const std::string& filter) {
  gs::FileDialogRequest request;
  request.caption = QStringLiteral("Open");
  request.folder = folder;
  request.filter = qtFilter(filter);
  return gs::dialogs().openFileName(request);
}

void setTargetText(QObject* target, const QString& text) {
  if (target->inherits("QComboBox"))
    target->setProperty("currentText", text);
  else if (target->inherits("QLineEdit"))
    target->setProperty("text", text);
}

}  // namespace

std::string OpenDialog2Str(const std::string& InitialDir, const std::string& Filter) {
  return chooseFile(StrExists(InitialDir) ? q(slashes(InitialDir)) : QString(), Filter).toStdString();
}

void OpenDialog2Edit(const std::string& SubDir, const std::string& Filter, QObject* Edit) {
  if (!Edit) return;
  const std::string current = ExtractFileDirectory_(Edit->property("text").toString().toStdString());
  const std::string folder = DE_(current) ? current : MakeApplicationPath({SubDir});
  const QString chosen = chooseFile(q(folder), Filter);
  if (!chosen.isEmpty() && FileExists_(chosen)) Edit->setProperty("text", chosen);
}

void OD_(const std::string& InitialDir, QObject* Target) {
  const std::string folder = DE_(InitialDir) ? slashes(InitialDir) : MakeApplicationPath({"styles"});
  const QString chosen = chooseFile(q(folder), "*.*");
  if (chosen.isEmpty()) return;
  if (!FileExists_(chosen)) throw gs::Error("File does not exist.");
  if (Target) setTargetText(Target, chosen);
}

namespace {

enum class EntryKind { File, Folder, Other };

// What a folder entry is, from the entry itself where the file system says
// so. A link counts as the file it points to; a link to a folder counts as
// neither (it may point back up the tree and is never followed).
EntryKind kindOf(const std::string& path, unsigned char type) {
  struct stat info {};
  switch (type) {
    case DT_REG:
      return EntryKind::File;
    case DT_DIR:
      return EntryKind::Folder;
    case DT_LNK:
      return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
    case DT_UNKNOWN:
      if (lstat(path.c_str(), &info) != 0) return EntryKind::Other;
      if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
      if (S_ISLNK(info.st_mode)) return kindOf(path, DT_LNK);
      return S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
    default:
      return EntryKind::Other;  // devices, pipes, sockets
  }
}

}  // namespace

void _ReadDir(TStringList* List, const TStringList* AllowedExtensions, const std::string& Folder, int& Counter,
              bool IncludeSubFolders, QObject* StatusPanel) {
  if (!List || Folder.empty()) return;
  // Read straight from the file system: the entry types come with the
  // names, so a file needs no look-up of its own.
  DIR* dir = opendir(slashes(Folder).c_str());
  if (!dir) return;
  // The windows stay live: pending messages are handled as each folder is
  // entered and every few milliseconds within it (a turn of the event loop
  // per entry would cost more than the listing itself).
  constexpr int KPumpIntervalMs = 10;
  QCoreApplication::processEvents();
  QElapsedTimer sincePump;
  sincePump.start();
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (sincePump.elapsed() >= KPumpIntervalMs) {
      QCoreApplication::processEvents();
      sincePump.restart();
    }
    const std::string path = joinName(Folder, name);
    switch (kindOf(path, entry->d_type)) {
      case EntryKind::Folder:
        if (IncludeSubFolders && name[0] != '.')
          _ReadDir(List, AllowedExtensions, path, Counter, IncludeSubFolders, StatusPanel);
        break;
      case EntryKind::File:
        if (!AllowedExtensions || AllowedExtensions->IndexOf(FileExt(name)) >= 0) {
          List->Add(path);
          ++Counter;
        }
        break;
      case EntryKind::Other:
        break;
    }
    if (StatusPanel && List->Count() % 1000 == 0) SetText(StatusPanel, static_cast<int64_t>(List->Count()));
  }
  closedir(dir);
}

namespace {

struct ProgramRun {
  bool started = false;
  bool timedOut = false;
  QByteArray out, err;
};

// Runs program to its end (or its time-out). QProcess reads both output
// channels as data arrives, so a program that fills one of them never
// stalls while the other is read.
ProgramRun runProgram(const QStringList& commandLine, const QString& folder, bool collect, int timeoutMs) {
  ProgramRun run;
  if (commandLine.isEmpty() || commandLine.first().isEmpty()) return run;
  QProcess process;
  process.setProgram(commandLine.first());
  process.setArguments(commandLine.mid(1));
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.setStandardInputFile(QProcess::nullDevice());
  if (!collect) {
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
  }
  process.start();
  if (!process.waitForStarted(-1)) return run;
  run.started = true;
  if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs) && process.state() != QProcess::NotRunning) {
    run.timedOut = true;
    process.kill();
    process.waitForFinished(-1);
  }
  if (collect) {
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
  }
  return run;
}

// The program and its arguments. Command is the program itself when it
// names a file or a program on the PATH (a Java path with blanks needs no
// quotes); otherwise it is split like the parameters.
QStringList commandLineOf(const std::string& Command, const QStringList& arguments) {
  const QString command = q(Command).trimmed();
  if (command.isEmpty()) return arguments;
  if (QFileInfo(command).isFile() || !QStandardPaths::findExecutable(command).isEmpty())
    return QStringList{command} + arguments;
  return QProcess::splitCommand(command) + arguments;
}

void resetList(TStringList*& list) {
  if (list)
    list->Clear();
  else
    list = CreateStringList();
}

}  // namespace

bool GetStandardOut(const std::string& Command, const QStringList& Arguments, TStringList*& Output,
                    TStringList*& Errors, int TimeoutMs) {
  resetList(Output);
  resetList(Errors);
  const ProgramRun run = runProgram(commandLineOf(Command, Arguments), QString(), true, TimeoutMs);
  if (!run.started) return false;
  Output->SetText(run.out.toStdString());
  Errors->SetText(run.err.toStdString());
  if (run.timedOut) Errors->Add("Stopped after the time-out of " + std::to_string(TimeoutMs) + " ms.");
  return true;
}

bool GetStandardOut(const std::string& Command, const std::string& Parameters, TStringList*& Output,
                    TStringList*& Errors, int TimeoutMs) {
  return GetStandardOut(Command, QProcess::splitCommand(q(Parameters)), Output, Errors, TimeoutMs);
}

bool RunCom(const std::string& CommandLine, const std::string& Folder, int TimeoutMs) {
  const QStringList commandLine = QProcess::splitCommand(q(CommandLine));
  if (commandLine.isEmpty()) return false;
  return RunCom(commandLine.first().toStdString(), commandLine.mid(1), Folder, TimeoutMs);
}

bool RunCom(const std::string& Program, const QStringList& Arguments, const std::string& Folder, int TimeoutMs) {
  const ProgramRun run = runProgram(QStringList{q(Program)} + Arguments, q(slashes(Folder)), false, TimeoutMs);
  return run.started && !run.timedOut;
}
