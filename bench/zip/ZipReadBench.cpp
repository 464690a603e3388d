// Reading a deflated ZIP archive: every entry of a 64 MB archive read through
// the file manager, against zlib inflating the same entries straight from
// memory. Prints both throughputs and their ratio.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/iofile/ZipArchive.h"

namespace {

using namespace orka::tes2::io;

constexpr int c_entries = 64;
constexpr uint32_t c_entrySize = 1 << 20;

struct Fixture {
  std::string root;
  std::vector<std::string> names;
  std::vector<std::string> compressed;  // the raw deflate data of every entry
  std::vector<uint32_t> sizes;
  uint64_t totalBytes = 0;
};

uint32_t le16(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8;
}

// Game-like data: runs of text with noise, so that entries compress about 3:1.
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
    char pattern[] = "/tmp/orka-zip-bench-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    made.root = pattern;
    std::filesystem::create_directories(made.root + "/src/data");
    for (int i = 0; i < c_entries; ++i) {
      made.names.push_back("data/entry" + std::to_string(i) + ".bin");
      std::ofstream(made.root + "/src/" + made.names.back(), std::ios::binary) << makeEntry(i);
    }
    std::string command = "cd '" + made.root + "/src' && zip -q -r -6 '" + made.root + "/data.zip' data";
    if (std::system(command.c_str()) != 0) std::abort();

    // Cut each entry's deflate data out of the file for the zlib-only run.
    std::ifstream in(made.root + "/data.zip", std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* fileSystem = new Win32FileSystem();
    auto* handler = new ZipArchiveHandler();
    IFileSystem* opened = handler->openArchive(made.root + "/data.zip", fileSystem, 0);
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
  auto* fileSystem = new Win32FileSystem();
  auto* handler = new ZipArchiveHandler();
  auto* manager = new FileManager();
  manager->setFileSystem(fileSystem);
  manager->addArchiveHandler(handler);
  if (!manager->mountArchive(f.root, "data.zip")) std::abort();
  std::vector<char> buffer(c_entrySize);
  for (auto _ : state) {
    for (const std::string& name : f.names) {
      IStream* stream = manager->open(name, FCOpenExisting, FARead, 0);
      if (!stream) std::abort();
      benchmark::DoNotOptimize(stream->read(buffer.data(), c_entrySize));
      stream->release();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.totalBytes));
  manager->release();
  handler->release();
  fileSystem->release();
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
    std::printf("ZIP through the file manager: %.1f MB/s, zlib alone: %.1f MB/s, ratio %.3f\n",
                reporter.archive / 1e6, reporter.direct / 1e6, reporter.archive / reporter.direct);
  std::error_code error;
  std::filesystem::remove_all(fixture().root, error);
  return 0;
}
