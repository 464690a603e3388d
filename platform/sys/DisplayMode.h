#pragma once
// The saved display-mode record (148 bytes, little-endian) that the game keeps
// in "cache/orgDisplayMode.dat" to restore the desktop mode after a crash.
// This system never changes the desktop mode, so storing it is a no-op.
#include <array>
#include <cstddef>
#include <cstdint>

namespace orka::platform {

constexpr size_t c_displayModeRecordSize = 148;

struct DisplayModeRecord {
  std::array<char, 32> deviceName{};
  uint16_t recordVersion = 0;
  uint16_t driverVersion = 0;
  uint16_t size = 0;
  uint16_t driverExtra = 0;
  uint32_t fields = 0;
  std::array<uint8_t, 16> devicePart{};  // printer or position fields, kept as bytes
  int16_t color = 0;
  int16_t duplex = 0;
  int16_t yResolution = 0;
  int16_t ttOption = 0;
  int16_t collate = 0;
  std::array<char, 32> formName{};
  uint16_t logPixels = 0;
  uint32_t bitsPerPixel = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t displayFlags = 0;
  uint32_t frequency = 0;
  std::array<uint32_t, 6> tail{};  // colour-matching, media and dither fields, reserved
};

// False (record untouched) when fewer than 148 bytes are given.
bool readDisplayModeRecord(const uint8_t* data, size_t size, DisplayModeRecord& record);
// Stores the mode as the one to come back to, without switching: nothing to do here.
bool storeDisplayModeWithoutSwitching(const DisplayModeRecord& record);

}  // namespace orka::platform
