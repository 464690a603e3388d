#include "app/SavedDisplayMode.h"

#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IStream.h"
#include "platform/window/Window.h"

namespace orka::ks {

namespace {

bool g_restored = false;
platform::DisplayModeRecord g_record;

}  // namespace

void restoreSavedDisplayMode(tes2::io::IFileSystem& files, bool fullScreen) {
  using namespace tes2;
  if (!fullScreen) {
    g_restored = false;
    files.deleteFile(c_displayModeFile);
    return;
  }
  io::IStream* file = files.open(c_displayModeFile, io::FCOpenExisting, io::FARead, 0);
  if (!file) return;
  uint8_t bytes[platform::c_displayModeRecordSize] = {};
  uint32_t got = file->read(bytes, sizeof bytes);
  file->release();
  if (platform::readDisplayModeRecord(bytes, got, g_record)) {
    g_restored = true;
    platform::storeDisplayModeWithoutSwitching(g_record);
  } else {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "")
        << c_displayModeFile << " is too short (" << got << " bytes): ignored";
  }
  files.deleteFile(c_displayModeFile);
}

bool writeSavedDisplayMode(tes2::io::IFileSystem& files, const platform::DisplayModeRecord& mode) {
  using namespace tes2;
  uint8_t bytes[platform::c_displayModeRecordSize] = {};
  platform::writeDisplayModeRecord(mode, bytes);
  io::IStream* file = files.open(c_displayModeFile, io::FCCreateAlways, io::FAWrite, 0);
  if (!file) {
    std::string full = c_displayModeFile;
    if (!files.getFullPath(full)) full = c_displayModeFile;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
    file = files.open(c_displayModeFile, io::FCCreateAlways, io::FAWrite, 0);
  }
  if (!file) return false;
  const bool whole = file->write(bytes, sizeof bytes) == sizeof bytes;
  file->release();
  return whole;
}

namespace {

class SystemDisplayModes final : public IDisplayModes {
 public:
  bool getRegistryMode(platform::DisplayModeRecord& mode) override { return platform::getRegistryDisplayMode(mode); }
  bool getCurrentMode(platform::DisplayModeRecord& mode) override { return platform::getCurrentDisplayMode(mode); }
  bool setRegistryMode(const platform::DisplayModeRecord& mode, bool reset) override {
    return platform::setRegistryDisplayMode(mode, reset);
  }
};

}  // namespace

IDisplayModes& systemDisplayModes() {
  static SystemDisplayModes modes;
  return modes;
}

bool displayModeRestored() { return g_restored; }
const platform::DisplayModeRecord& savedDisplayMode() { return g_record; }

}  // namespace orka::ks
