// Every program test runs with a home folder of its own. A program whose
// test folder cannot be written falls back to the documents folder under
// $HOME ("Fraymark/..."), and settings it left there would be read first by
// every later program test on the machine, and by the user's own game.
// The programs the tests start write the developer's debugger output (every
// message's line with its source), which the tests read; a test of what an
// operator's terminal shows takes it away again.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct OwnHome {
  OwnHome() {
    ::setenv("KESTAL_DEBUG_OUTPUT", "1", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "run-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    path = pattern;
    ::setenv("HOME", path.c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
  }
  ~OwnHome() {
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

const OwnHome g_ownHome;

}  // namespace
