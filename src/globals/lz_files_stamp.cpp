// What a file held when it was read, and the one check that every save
// makes before it writes over the file: a save never writes over changes
// that another window or program made on disk since the read unless the
// user says so.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>

#include "lz_background.h"
#include "lz_files.h"
#include "lz_strings.h"

namespace gs {

namespace {

QByteArray hashOf(std::string_view bytes) {
  // A fast cryptographic hash: a 60 MB dictionary costs about a tenth of
  // a second.
  return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                  QCryptographicHash::Blake2b_256);
}

// The file's stamp, read beside the window (a large file takes a moment);
// the window repaints meanwhile but takes no input.
FileStamp stampBesideWindow(const std::string& path) {
  FileStamp stamp;
  RunBesidePump([&] { stamp = StampOfFile(path); },
                [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  return stamp;
}

}  // namespace

int64_t FileModifiedNs(const std::string& Path) {
  struct stat info {};
  if (::stat(Path.c_str(), &info) != 0) return 0;
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

FileStamp StampOfBytes(const std::string& Path, std::string_view Bytes, int64_t ModifiedNs) {
  FileStamp stamp;
  stamp.path = Path;
  stamp.known = true;
  stamp.size = static_cast<int64_t>(Bytes.size());
  stamp.modifiedNs = ModifiedNs;
  stamp.hash = hashOf(Bytes);
  return stamp;
}

FileStamp StampOfFile(const std::string& Path) {
  // The time before the read: a write during the read shows as a change.
  const int64_t modified = FileModifiedNs(Path);
  // Every byte as stored, a byte-order mark included.
  if (!IsRegularFile(Path)) return {};
  QFile file(QString::fromStdString(Path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  if (file.error() != QFile::NoError) return {};
  return StampOfBytes(Path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), modified);
}

bool FileStillAsRead(const std::string& Path, const FileStamp& Stamp) {
  if (!Stamp.known || Stamp.path != Path) return true;
  struct stat info {};
  if (::stat(Path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  // Another size is a change, the same size and time the bytes as read:
  // only a new time makes the bytes be read again and compared.
  if (static_cast<int64_t>(info.st_size) != Stamp.size) return false;
  if (static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec == Stamp.modifiedNs) return true;
  const FileStamp now = stampBesideWindow(Path);
  if (!now.known) return true;
  // Equal bytes under a new time (a touch, a copy of the same text) are
  // no change.
  return now.size == Stamp.size && now.hash == Stamp.hash;
}

bool MayWriteOver(const std::string& Path, const FileStamp& Stamp) {
  if (FileStillAsRead(Path, Stamp)) return true;
  return YesNoDlg("The file " + Path +
                  "\r\nhas been changed on disk since it was read here (by another window or program).\r\n"
                  "Do you want to write over those changes? No saves nothing.");
}

}  // namespace gs
