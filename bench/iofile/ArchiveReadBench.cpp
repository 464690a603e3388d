// Reading a compressed flat archive: every entry of a 64 MB archive read
// through the file manager, against liblzo2 decompressing the same blocks
// straight from memory. Prints both throughputs and their ratio.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/iofile/Win32FileSystem.h"

namespace {

using namespace orka::tes2::io;

constexpr int c_entries = 64;
constexpr uint32_t c_entrySize = 1 << 20;

struct Fixture {
  std::string root;
  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> blocks;  // the compressed blocks of every entry
  uint64_t totalBytes = 0;
};

uint32_t le32(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
         uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// Game-like data: runs of text with noise, so that blocks compress about 3:1.
std::string makeEntry(int seed) {
  std::string data(c_entrySize, '\0');
  uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
  for (uint32_t i = 0; i < c_entrySize; ++i) {
    state = state * 1103515245u + 12345u;
    data[i] = (i % 64 < 40) ? static_cast<char>('a' + (i / 64 + seed) % 26) : static_cast<char>(state >> 24);
  }
  return data;
}

const Fixture& fixture() {
  static Fixture f = [] {
    Fixture made;
    char pattern[] = "/tmp/orka-bench-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    made.root = pattern;
    std::vector<FlatArchiveEntry> entries;
    for (int i = 0; i < c_entries; ++i) {
      made.names.push_back("data/entry" + std::to_string(i) + ".bin");
      entries.push_back({made.names.back(), makeEntry(i)});
    }
    if (!writeFlatArchive(made.root + "/Archives/data.tsa", entries, true)) std::abort();
    // Cut the blocks out of the file for the library-only run.
    std::ifstream in(made.root + "/Archives/data.tsa", std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* fileSystem = new Win32FileSystem();
    auto* handler = new FlatArchiveHandler();
    IFileSystem* opened = handler->openArchive(made.root + "/Archives/data.tsa", fileSystem, 0);
    auto* archive = static_cast<FlatArchive*>(static_cast<IArchive*>(opened));
    for (const std::string& name : made.names) {
      const FlatEntryRecord* entry = archive->findEntry(name);
      uint32_t count = le32(file, entry->offset);
      for (uint32_t b = 0; b < count; ++b) {
        size_t row = entry->offset + 4 + 12 * b;
        size_t at = entry->offset + 4 + 12 * count + le32(file, row + 8);
        made.blocks.emplace_back(file.begin() + at, file.begin() + at + le32(file, row));
      }
      made.totalBytes += entry->size;
    }
    opened->release();
    handler->release();
    fileSystem->release();
    return made;
  }();
  return f;
}

void BM_ArchiveThroughFileManager(benchmark::State& state) {
  const Fixture& f = fixture();
  auto* fileSystem = new Win32FileSystem();
  auto* handler = new FlatArchiveHandler();
  auto* manager = new FileManager();
  manager->setFileSystem(fileSystem);
  manager->addArchiveHandler(handler);
  manager->mountArchive(f.root + "/Archives", "data.tsa");
  std::vector<char> buffer(c_entrySize);
  for (auto _ : state) {
    for (const std::string& name : f.names) {
      IStream* stream = manager->open(name, FCOpenExisting, FARead, 0);
      benchmark::DoNotOptimize(stream->read(buffer.data(), c_entrySize));
      stream->release();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.totalBytes));
  manager->release();
  handler->release();
  fileSystem->release();
}
BENCHMARK(BM_ArchiveThroughFileManager)->Unit(benchmark::kMillisecond);

void BM_LzoBlocksDirect(benchmark::State& state) {
  const Fixture& f = fixture();
  lzo_init();
  // Each entry's blocks decode into one entry-sized buffer, as a loader reading the whole file gets them.
  std::vector<unsigned char> out(c_entrySize);
  const size_t blocksPerEntry = c_entrySize / 32768;
  for (auto _ : state) {
    for (size_t i = 0; i < f.blocks.size(); ++i) {
      const std::vector<uint8_t>& block = f.blocks[i];
      lzo_uint length = 32768;
      benchmark::DoNotOptimize(lzo1x_decompress_safe(block.data(), block.size(),
                                                     out.data() + (i % blocksPerEntry) * 32768, &length, nullptr));
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.totalBytes));
}
BENCHMARK(BM_LzoBlocksDirect)->Unit(benchmark::kMillisecond);

// Remembers each run's throughput to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("bytes_per_second");
      if (it == run.counters.end()) continue;
      if (run.benchmark_name().find("FileManager") != std::string::npos) archive = it->second.value;
      if (run.benchmark_name().find("Direct") != std::string::npos) direct = it->second.value;
    }
  }
  double archive = 0;
  double direct = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.archive > 0 && reporter.direct > 0)
    std::printf("archive through the file manager: %.1f MB/s, liblzo2 alone: %.1f MB/s, ratio %.3f\n",
                reporter.archive / 1e6, reporter.direct / 1e6, reporter.archive / reporter.direct);
  std::error_code error;
  std::filesystem::remove_all(fixture().root, error);
  benchmark::Shutdown();
  return 0;
}
