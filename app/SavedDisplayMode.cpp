#include "app/SavedDisplayMode.h"

#include "engine/core/Debug.h"
#include "engine/io/IFileSystem.h"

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

bool displayModeRestored() { return g_restored; }
const platform::DisplayModeRecord& savedDisplayMode() { return g_record; }

}  // namespace orka::ks
