// Packs files into a flat archive at build time:
//   kestal_pack <archive> <entry prefix> <file>... [<entry prefix> <file>...]...
// Each entry is named the prefix before it followed by the file's own name;
// an argument ending in "/" is the next prefix.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/iofile/FlatArchiveWriter.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <archive> <entry prefix> <file>...\n", argv[0]);
    return 2;
  }
  std::vector<orka::tes2::io::FlatArchiveEntry> entries;
  std::string prefix = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!argument.empty() && argument.back() == '/') {
      prefix = argument;
      continue;
    }
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    orka::tes2::io::FlatArchiveEntry entry;
    entry.name = prefix + std::filesystem::path(argv[i]).filename().string();
    entry.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    entries.push_back(std::move(entry));
  }
  if (!orka::tes2::io::writeFlatArchive(argv[1], entries, true)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
