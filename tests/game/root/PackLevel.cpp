// Packs a level folder of the sample mod into its flat archive:
//   kestal_pack_level <level folder> <archive path> <entry prefix>
#include <cstdio>

#include "engine/iofile/FlatArchiveWriter.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <level folder> <archive path> <entry prefix>\n", argv[0]);
    return 2;
  }
  if (!orka::tes2::io::packFolder(argv[1], argv[2], argv[3], true)) {
    std::fprintf(stderr, "could not pack %s into %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
