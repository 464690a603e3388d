#pragma once
// The saved display-mode record (148 bytes, little-endian) that the game keeps
// in "cache/orgDisplayMode.dat" to restore the desktop mode after a crash or a
// restart. The mode kept as the desktop's lives in the key store (this system
// never switches the desktop's mode itself).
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
// The 148 bytes of the record.
void writeDisplayModeRecord(const DisplayModeRecord& record, uint8_t (&out)[c_displayModeRecordSize]);
// Stores the mode as the desktop's, without switching; false for a record
// without a size or when the store cannot be written.
bool storeDisplayModeWithoutSwitching(const DisplayModeRecord& record);
// The mode stored as the desktop's (size, bits, flags, frequency); false when none is stored.
bool readStoredDisplayMode(DisplayModeRecord& record);

inline constexpr const char* c_displayModeKey = "SOFTWARE\\Fraymark\\DisplayMode";

}  // namespace orka::platform
