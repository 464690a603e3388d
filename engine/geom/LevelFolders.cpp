#include "engine/geom/LevelFolders.h"

namespace orka::tes2::geom {

namespace {
std::string& levelFolderText() {
  static std::string s;
  return s;
}
std::string& workingFolderText() {
  static std::string s;
  return s;
}
}  // namespace

const std::string& getLevelFolder() { return levelFolderText(); }
void setLevelFolder(const std::string& folder) { levelFolderText() = folder; }
const std::string& workingFolder() { return workingFolderText(); }
void setWorkingFolder(const std::string& folder) { workingFolderText() = folder; }

}  // namespace orka::tes2::geom
