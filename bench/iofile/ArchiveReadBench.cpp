// Reading a compressed flat archive: every entry of a 64 MB archive read
// through the file manager, against liblzo2 decompressing the same blocks
// straight from memory. Prints both throughputs and their ratio.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/ArchiveReadSupport.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/iofile/Win32FileSystem.h"

namespace {

using namespace orka::tes2::io;
using namespace orka::bench;

struct Fixture {
  std::string root;
  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> blocks;  // the compressed blocks of every entry
  uint64_t totalBytes = 0;
};

const Fixture& fixture() {
  static Fixture f = [] {
    Fixture made;
    made.root = makeTempRoot("/tmp/orka-bench-XXXXXX");
    std::vector<FlatArchiveEntry> entries;
    for (int i = 0; i < c_entries; ++i) {
      made.names.push_back("data/entry" + std::to_string(i) + ".bin");
      entries.push_back({made.names.back(), makeEntry(i)});
    }
    if (!writeFlatArchive(made.root + "/Archives/data.tsa", entries, true)) std::abort();
    // Cut the blocks out of the file for the library-only run.
    std::string file = readWholeFile(made.root + "/Archives/data.tsa");
    auto* fileSystem = new Win32FileSystem();
    auto* handler = new FlatArchiveHandler();
    IFileSystem* opened = handler->openArchive(made.root + "/Archives/data.tsa", fileSystem, 0, "");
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
  readThroughFileManager(state, new FlatArchiveHandler(), f.root + "/Archives", "data.tsa", f.names, f.totalBytes);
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

}  // namespace

int main(int argc, char** argv) {
  runAndPrintRatio(argc, argv, "archive through the file manager", "liblzo2 alone");
  removeTree(fixture().root);
  return 0;
}
