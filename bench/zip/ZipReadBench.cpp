// Reading a deflated ZIP archive: every entry of a 64 MB archive read through
// the file manager, against zlib inflating the same entries straight from
// memory. Prints both throughputs and their ratio.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/ArchiveReadSupport.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/iofile/ZipArchive.h"

namespace {

using namespace orka::tes2::io;
using namespace orka::bench;

struct Fixture {
  std::string root;
  std::vector<std::string> names;
  std::vector<std::string> compressed;  // the raw deflate data of every entry
  std::vector<uint32_t> sizes;
  uint64_t totalBytes = 0;
};

const Fixture& fixture() {
  static Fixture f = [] {
    Fixture made;
    made.root = makeTempRoot("/tmp/orka-zip-bench-XXXXXX");
    std::filesystem::create_directories(made.root + "/src/data");
    for (int i = 0; i < c_entries; ++i) {
      made.names.push_back("data/entry" + std::to_string(i) + ".bin");
      std::ofstream(made.root + "/src/" + made.names.back(), std::ios::binary) << makeEntry(i);
    }
    std::string command = "cd '" + made.root + "/src' && zip -q -r -6 '" + made.root + "/data.zip' data";
    if (std::system(command.c_str()) != 0) std::abort();

    // Cut each entry's deflate data out of the file for the zlib-only run.
    std::string file = readWholeFile(made.root + "/data.zip");
    auto* fileSystem = new Win32FileSystem();
    auto* handler = new ZipArchiveHandler();
    IFileSystem* opened = handler->openArchive(made.root + "/data.zip", fileSystem, 0, "");
    if (!opened) std::abort();
    for (const ZipEntry& entry : static_cast<ZipArchive*>(opened)->entries()) {
      size_t at = entry.localHeaderOffset + 30 + le16(file, entry.localHeaderOffset + 26) +
                  le16(file, entry.localHeaderOffset + 28);
      made.compressed.push_back(file.substr(at, entry.compressedSize));
      made.sizes.push_back(entry.uncompressedSize);
      made.totalBytes += entry.uncompressedSize;
    }
    opened->release();
    handler->release();
    fileSystem->release();
    return made;
  }();
  return f;
}

void BM_ZipThroughFileManager(benchmark::State& state) {
  const Fixture& f = fixture();
  readThroughFileManager(state, new ZipArchiveHandler(), f.root, "data.zip", f.names, f.totalBytes);
}
BENCHMARK(BM_ZipThroughFileManager)->Unit(benchmark::kMillisecond);

void BM_ZlibInflateDirect(benchmark::State& state) {
  const Fixture& f = fixture();
  std::vector<unsigned char> out(c_entrySize);
  for (auto _ : state) {
    for (size_t i = 0; i < f.compressed.size(); ++i) {
      z_stream zs{};
      inflateInit2(&zs, -MAX_WBITS);
      zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(f.compressed[i].data()));
      zs.avail_in = static_cast<uInt>(f.compressed[i].size());
      zs.next_out = out.data();
      zs.avail_out = f.sizes[i];
      benchmark::DoNotOptimize(inflate(&zs, Z_FINISH));
      inflateEnd(&zs);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.totalBytes));
}
BENCHMARK(BM_ZlibInflateDirect)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  runAndPrintRatio(argc, argv, "ZIP through the file manager", "zlib alone");
  removeTree(fixture().root);
  return 0;
}
