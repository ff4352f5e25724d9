// File and memory streams: thin wrappers over QFile and QBuffer.
#pragma once

#include <QBuffer>
#include <QFile>
#include <cstdint>
#include <string>

using TFileStream = QFile;
using TMemoryStream = QBuffer;

// A new stream on FN, created or emptied, at its start. Writes go straight
// to the file, so a failed write is seen by S2FS. Throws gs::Error when the
// file cannot be created.
TFileStream* CFS(const std::string& FN);
// Closes and frees FS when it is set; FS becomes nullptr.
void DFS(TFileStream*& FS);
// Frees MS when it is set; MS becomes nullptr.
void DestroyMemStream(TMemoryStream*& MS);
// The first Amount bytes of MS from its start (all of them for -1); MS is
// left rewound to its start.
std::string MS2S(TMemoryStream* MS, int64_t Amount);
// Writes the bytes of S at the position of FS; throws gs::Error when the
// write fails.
void S2FS(const std::string& S, TFileStream* FS);
