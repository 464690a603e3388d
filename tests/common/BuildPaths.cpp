#include "tests/common/BuildPaths.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "tests/common/BuildPathTable.h"

namespace orka::test {
namespace {

// Made on first use, so a namespace-scope constant of another file may ask too.
const std::map<std::string, std::string, std::less<>>& paths() {
  static const std::map<std::string, std::string, std::less<>> table = [] {
    std::map<std::string, std::string, std::less<>> made;
    for (std::size_t i = 0; i < detail::c_buildPathCount; ++i)
      made.emplace(detail::c_buildPaths[i].name, detail::c_buildPaths[i].path);
    return made;
  }();
  return table;
}

}  // namespace

const std::string& buildPath(std::string_view name) {
  const auto& table = paths();
  const auto found = table.find(name);
  if (found == table.end()) {
    std::fprintf(stderr, "the build gives no path named %.*s (see orka_test_paths in cmake/Orka.cmake)\n",
                 static_cast<int>(name.size()), name.data());
    std::abort();
  }
  return found->second;
}

bool hasBuildPath(std::string_view name) { return paths().count(name) != 0; }

}  // namespace orka::test
