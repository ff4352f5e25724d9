/*
 * Creates, writes, reads and frees the QFile and QBuffer streams declared as TFileStream and
 * TMemoryStream. Failures to create or write a file become gs::Error exceptions carrying Qt's
 * error text.
 */
#include "lz_streams.h"

#include <algorithm>

#include "lz_types.h"

TFileStream* CFS(const std::string& FN) {
  auto* stream = new TFileStream(QString::fromStdString(FN));
  if (!stream->open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered)) {
    const std::string reason = stream->errorString().toStdString();
    delete stream;
    throw gs::Error("Cannot create " + FN + ": " + reason);
  }
  return stream;
}

void DFS(TFileStream*& FS) {
  delete FS;
  FS = nullptr;
}

void DestroyMemStream(TMemoryStream*& MS) {
  delete MS;
  MS = nullptr;
}

std::string MS2S(TMemoryStream* MS, int64_t Amount) {
  if (!MS) return {};
  if (MS->isOpen()) MS->seek(0);
  const QByteArray& data = MS->data();
  // A negative Amount takes all the bytes. A larger one is clamped to the data size.
  const qsizetype length = Amount < 0 ? data.size() : std::min<qsizetype>(Amount, data.size());
  return std::string(data.constData(), length);
}

void S2FS(const std::string& S, TFileStream* FS) {
  if (S.empty() || !FS) return;
  if (FS->write(S.data(), S.size()) != static_cast<qint64>(S.size()))
    throw gs::Error("Cannot write " + FS->fileName().toStdString() + ": " + FS->errorString().toStdString());
}
