#pragma once
// What the archive read benchmarks share: the game-like entries they pack,
// the temp folder, little-endian reads of the packed file, the run that reads
// every entry through the file manager, and the report of the two
// throughputs and their ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/io/IArchiveHandler.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"

namespace orka::bench {

constexpr int c_entries = 64;
constexpr uint32_t c_entrySize = 1 << 20;

inline uint32_t le16(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8;
}

inline uint32_t le32(const std::string& bytes, size_t at) { return le16(bytes, at) | le16(bytes, at + 2) << 16; }

// Game-like data: runs of text with noise, so that it compresses about 3:1.
inline std::string makeEntry(int seed) {
  std::string data(c_entrySize, '\0');
  uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
  for (uint32_t i = 0; i < c_entrySize; ++i) {
    state = state * 1103515245u + 12345u;
    data[i] = (i % 64 < 40) ? static_cast<char>('a' + (i / 64 + seed) % 26) : static_cast<char>(state >> 24);
  }
  return data;
}

// A fresh folder from a mkdtemp pattern; aborts when none can be made.
inline std::string makeTempRoot(std::string pattern) {
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

inline std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads every named entry, whole, through a file manager on the disk with the
// archive mounted; takes over the caller's reference to the handler.
inline void readThroughFileManager(benchmark::State& state, tes2::io::IArchiveHandler* handler,
                                   const std::string& directory, const std::string& archiveName,
                                   const std::vector<std::string>& names, uint64_t totalBytes) {
  using namespace tes2::io;
  auto* fileSystem = new Win32FileSystem();
  auto* manager = new FileManager();
  manager->setFileSystem(fileSystem);
  manager->addArchiveHandler(handler);
  if (!manager->mountArchive(directory, archiveName)) std::abort();
  std::vector<char> buffer(c_entrySize);
  for (auto _ : state) {
    for (const std::string& name : names) {
      IStream* stream = manager->open(name, FCOpenExisting, FARead, 0);
      if (!stream) std::abort();
      benchmark::DoNotOptimize(stream->read(buffer.data(), c_entrySize));
      stream->release();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes));
  manager->release();
  handler->release();
  fileSystem->release();
}

// Runs the benchmarks and prints both throughputs and their ratio.
inline void runAndPrintRatio(int argc, char** argv, const char* archiveLabel, const char* directLabel) {
  runAndPrintRatio(argc, argv, "FileManager", archiveLabel, "Direct", directLabel);
}

inline void removeTree(const std::string& root) {
  std::error_code error;
  std::filesystem::remove_all(root, error);
}

}  // namespace orka::bench
