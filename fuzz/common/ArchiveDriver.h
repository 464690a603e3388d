#pragma once
// Reads every entry an archive lists the ways a game would: whole, in pieces
// with seeks, and by readFile.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/IFileSystem.h"
#include "fuzz/common/FuzzSupport.h"

namespace orka::fuzz {

inline void readStream(tes2::io::IStream* stream) {
  using namespace tes2::io;
  const uint32_t size = stream->getSize();
  std::vector<uint8_t> buffer(4096);
  uint64_t total = 0;
  for (int i = 0; i < 4096; ++i) {
    uint32_t got = stream->read(buffer.data(), static_cast<uint32_t>(buffer.size()));
    if (got > buffer.size()) __builtin_trap();
    total += got;
    if (got == 0) break;
  }
  if (total > size) __builtin_trap();  // never more than the entry holds
  stream->bytesLeft();
  if (stream->seek(SOBegin, 0)) stream->read(buffer.data(), 17);
  if (stream->seek(SOEnd, -5)) stream->read(buffer.data(), 100);
  if (stream->seek(SOCurrent, -40000)) stream->read(buffer.data(), 1);
  stream->seek(SOBegin, static_cast<int32_t>(size / 2));
  stream->skip(33000);
  stream->read(buffer.data(), 4096);
  if (stream->tell() > size) __builtin_trap();
}

// Reads everything an opened archive lists below prefix, then asks for names
// that are not there.
inline void readWholeArchive(tes2::io::IFileSystem* archive, const std::string& prefix) {
  using namespace tes2::io;
  std::vector<FileInfo> items;
  archive->listDirectory(prefix, true, items);
  // FUZZ_DUMP=1 shows what a replayed input holds.
  static const bool dump = std::getenv("FUZZ_DUMP") != nullptr;
  if (dump)
    for (const FileInfo& item : items)
      std::fprintf(stderr, "| %s%s %u\n", item.name.c_str(), item.isDirectory ? "/" : "", item.size);
  std::vector<FileInfo> top;
  archive->listDirectory(prefix, false, top);
  std::vector<uint8_t> buffer(65536);
  int opened = 0;
  for (const FileInfo& item : items) {
    if (item.isDirectory) continue;
    if (++opened > 64) break;
    const std::string name = prefix + item.name;
    FileInfo info;
    archive->getFileInfo(name, info);
    archive->exists(name);
    if (IStream* stream = archive->open(name, FCOpenExisting, FARead, 0)) {
      readStream(stream);
      stream->release();
    }
    uint32_t got = 0;
    if (archive->readFile(name, buffer.data(), static_cast<uint32_t>(buffer.size()), got) &&
        got > buffer.size())
      __builtin_trap();
  }
  FileInfo info;
  archive->getFileInfo(prefix + "missing/none.txt", info);
  if (IStream* stream = archive->open(prefix + "../outside", FCOpenExisting, FARead, 0)) stream->release();
}

}  // namespace orka::fuzz
