#include "glyx/menubuild/MenuBuild.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "glyx/MenuFile.h"
#include "glyx/MenuText.h"
#include "glyx/menubuild/FolderSystem.h"

namespace orka::glyx::menubuild {
namespace {

bool readWholeFile(const std::string& path, std::string& text) {
  // A folder opens as a stream too, and its first read throws.
  std::error_code failed;
  if (!std::filesystem::is_regular_file(path, failed)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return false;
  }
  return !in.bad();
}

// The library's own error lines, without their CR LF.
std::string errorLines(const std::string& log) {
  std::string out;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("Error") != std::string::npos) out += (out.empty() ? "" : "\n") + line;
  }
  return out;
}

int usage() {
  std::fprintf(stderr,
               "usage: menubuild FOLDER TEXT...   compile menu texts into menu files under FOLDER\n"
               "       menubuild --dump FOLDER NAME   write the menu file NAME of FOLDER as text\n");
  return 2;
}

}  // namespace

bool compileTexts(const std::vector<std::string>& textFiles, const std::string& folder, std::string& error) {
  FolderSystem system(folder);
  if (!system.init()) {
    error = "cannot start the GUI system";
    return false;
  }
  MenuText menus(system);
  for (const std::string& file : textFiles) {
    std::string text;
    if (!readWholeFile(file, text)) {
      error = file + ": cannot read";
      return false;
    }
    if (!menus.read(text, file)) {
      error = menus.error();
      return false;
    }
  }
  if (!menus.finish()) {
    error = menus.error();
    return false;
  }
  if (!menus.saveNamedObjects()) {
    error = "cannot write the menu files: " + errorLines(system.logText());
    return false;
  }
  return system.commit(error);
}

bool dumpMenuFile(const std::string& folder, const std::string& name, std::string& text, std::string& error) {
  FolderSystem system(folder);
  if (!system.init()) {
    error = "cannot start the GUI system";
    return false;
  }
  Object* root = nullptr;
  bool opened = openNamed(system, &root, name.c_str());
  std::string problems = errorLines(system.logText());
  if (!opened || !root || !problems.empty()) {
    error = name + ": cannot read" + (problems.empty() ? "" : "\n" + problems);
    return false;
  }
  return dumpMenuText(system, root, text, error);
}

int run(int argc, char** argv) {
  std::string error;
  if (argc >= 2 && std::strcmp(argv[1], "--dump") == 0) {
    if (argc != 4) return usage();
    std::string text;
    if (!dumpMenuFile(argv[2], argv[3], text, error)) {
      std::fprintf(stderr, "menubuild: %s\n", error.c_str());
      return 1;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc < 3 || argv[1][0] == '-') return usage();
  std::vector<std::string> texts(argv + 2, argv + argc);
  if (!compileTexts(texts, argv[1], error)) {
    std::fprintf(stderr, "menubuild: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace orka::glyx::menubuild
