#include "engine/rend/TextureFormat.h"

#include "engine/core/Debug.h"

namespace orka::tes2 {

namespace {

struct FormatRow {
  const char* name;
  const char* display;
  uint32_t bits;
  uint32_t device;
};

constexpr uint32_t fourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

constexpr FormatRow c_rows[20] = {
    {"TF_NOT_SUPPORTED", "Unknown format", 0, 0},
    {"TF_RGB_888", "RGB 888", 24, 20},
    {"TF_ARGB_8888", "ARGB 8888", 32, 21},
    {"TF_XRGB_8888", "XRGB 8888", 32, 22},
    {"TF_ARGB_4444", "ARGB 4444", 16, 26},
    {"TF_ARGB_1555", "ARGB 1555", 16, 25},
    {"TF_RGB_565", "RGB 565", 16, 23},
    {"TF_RGB_555", "RGB 555", 16, 24},
    {"TF_A_8", "Alpha 8", 8, 28},
    {"TF_L_8", "Lum 8", 8, 50},
    {"TF_P_8", "Pal 8", 8, 41},
    {"TF_NOT_SUPPORTED", "Unknown format", 0, 0},
    {"TF_S3TC1", "DXT1", 4, fourCC('D', 'X', 'T', '1')},
    {"TF_S3TC2", "DXT2", 8, fourCC('D', 'X', 'T', '2')},
    {"TF_S3TC3", "DXT3", 8, fourCC('D', 'X', 'T', '3')},
    {"TF_S3TC4", "DXT4", 8, fourCC('D', 'X', 'T', '4')},
    {"TF_S3TC5", "DXT5", 8, fourCC('D', 'X', 'T', '5')},
    {"TF_NOT_SUPPORTED", "Unknown format", 32, 75},
    {"TF_NOT_SUPPORTED", "Unknown format", 16, 80},
    {"TF_NOT_SUPPORTED", "Unknown format", 32, 71},
};

bool inTable(int32_t format) { return format >= 0 && format < 20; }

}  // namespace

uint32_t textureFormatBits(int32_t format) {
  if (inTable(format) && c_rows[format].bits) return c_rows[format].bits;
  ORKA_LOG(DTError) << "Unknown format: " << textureFormatDisplayName(format);
  return 0;
}

const char* textureFormatName(int32_t format) { return inTable(format) ? c_rows[format].name : c_rows[0].name; }

const char* textureFormatDisplayName(int32_t format) {
  return inTable(format) ? c_rows[format].display : c_rows[0].display;
}

uint32_t toDeviceTextureFormat(int32_t format) { return inTable(format) ? c_rows[format].device : 0; }

TextureFormat fromDeviceTextureFormat(uint32_t deviceFormat) {
  if (deviceFormat == 0) return TF_NOT_SUPPORTED;
  for (int32_t i = 1; i < 20; ++i) {
    if (c_rows[i].device == deviceFormat) return static_cast<TextureFormat>(i);
  }
  return TF_NOT_SUPPORTED;
}

uint64_t textureLevelBytes(int32_t format, uint32_t width, uint32_t height, uint32_t level, uint32_t depth) {
  uint64_t w = levelSize(width, level), h = levelSize(height, level), d = levelSize(depth, level);
  if (isBlockFormat(format)) {
    w = w < 4 ? 4 : w;
    h = h < 4 ? 4 : h;
  }
  uint32_t bits = inTable(format) ? c_rows[format].bits : 0;
  return w * h * d * bits / 8;
}

std::ostream& operator<<(std::ostream& out, TextureFormat format) { return out << textureFormatDisplayName(format); }

}  // namespace orka::tes2
