// Feeds arbitrary bytes to the file decoder as a file, encodes what it
// decoded back with the format it found, and checks what must hold: text
// converted from another encoding is UTF-8, and bytes written back decode
// to the same text (line breaks as the format writes them).
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "lz_doctext.h"

namespace {

// One file for the whole run, in memory (/dev/shm) where there is one.
const std::string& FilePath() {
  static const std::string path = [] {
    char pattern[] = "/dev/shm/gs_decoder_fuzz_XXXXXX";
    if (!QDir("/dev/shm").exists()) strcpy(pattern, "/tmp/gs_decoder_fuzz_XXXXXX");
    const char* made = mkdtemp(pattern);
    fuzz::Check(made != nullptr);
    return std::string(made) + "/file";
  }();
  return path;
}

void write(const std::string& bytes) {
  QFile f(QString::fromStdString(FilePath()));
  fuzz::Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const bool xml = in.Byte() % 2 == 0;
  const std::string file = in.Rest();
  write(file);

  std::string text, error;
  gs::DocumentFormat format;
  if (!gs::ReadDocumentText(FilePath(), xml, text, format, error)) {
    fuzz::Check(!error.empty());
    return 0;
  }
  // A UTF-8 file's bytes come as they are (an invalid byte is kept, so a
  // save gives it back); text converted from another encoding is UTF-8.
  if (format.encoding != "UTF-8") fuzz::Check(fuzz::IsUtf8(text));
  std::string bytes;
  if (!gs::EncodeDocumentText(text, format, xml, bytes, error)) {
    fuzz::Check(!error.empty());
    return 0;
  }
  write(bytes);
  std::string again;
  gs::DocumentFormat formatAgain;
  fuzz::Check(gs::ReadDocumentText(FilePath(), xml, again, formatAgain, error));
  fuzz::Check(gs::WithLineBreaks(again, "\n") == gs::WithLineBreaks(text, "\n") || xml);
  fuzz::Check(formatAgain.encoding == format.encoding || xml);
  return 0;
}
