#pragma once
// The table the build generates for each build folder (orka_test_paths in
// cmake/Orka.cmake); only tests/common/BuildPaths.cpp reads it.
#include <cstddef>

namespace orka::test::detail {

struct BuildPathEntry {
  const char* name;
  const char* path;
};

extern const BuildPathEntry c_buildPaths[];
extern const std::size_t c_buildPathCount;

}  // namespace orka::test::detail
