#pragma once
// The sample mod copied into a fresh folder under /tmp, with lines appended to
// one of its scripts and the build's content, and made the working folder with the silent sound
// driver; for the benchmarks that run the program on it.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/BuildPaths.h"

namespace orka::bench {

// The folder ("no copy of the sample mod" printed and an empty path when
// the copy failed). `script` is a path inside the mod.
inline std::filesystem::path enterSampleModCopy(const std::string& name, const std::string& script,
                                                const std::string& lines) {
  namespace fs = std::filesystem;
  std::string pattern = "/tmp/" + name + "-XXXXXX";
  std::error_code error;
  if (::mkdtemp(pattern.data())) {
    fs::create_directories(fs::path(pattern) / "mods", error);
    if (!error)
      fs::copy(ORKA_SOURCE_DIR + "/mods/Kestal", fs::path(pattern) / "mods/Kestal", fs::copy_options::recursive, error);
    // With what the build made of it (its archives, its lexicon); the copy is
    // then all the program reads.
    if (!error)
      fs::copy(ORKA_BUILD_DIR + "/app/mods/Kestal", fs::path(pattern) / "mods/Kestal",
               fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (!error) {
      std::ofstream out(fs::path(pattern) / "mods/Kestal" / script, std::ios::app);
      out << lines;
      if (out) {
        fs::current_path(pattern, error);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        ::setenv("KESTAL_CONTENT_FOLDER", "", 1);
        if (!error) return pattern;
      }
    }
  }
  std::fprintf(stderr, "no copy of the sample mod\n");
  return {};
}

}  // namespace orka::bench
