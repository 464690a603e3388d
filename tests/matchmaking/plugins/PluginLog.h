#pragma once
// The test plug-ins append one line per call they receive to the file named
// by ORKA_TEST_PLUGIN_LOG, so a test can read what happened across unloads.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orka::matchmaking::test {

inline void pluginLog(const std::string& line) {
  const char* path = std::getenv("ORKA_TEST_PLUGIN_LOG");
  if (!path || !*path) return;
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

}  // namespace orka::matchmaking::test

#define ORKA_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
