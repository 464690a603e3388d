#pragma once
// Small value types shared by the renderer and everything that draws.
#include <cstdint>

namespace orka::tes2 {

// A display mode; refreshRate 0 in a request matches any rate.
struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t refreshRate = 0;
  uint8_t windowed = 0;
};

enum MultiSampleMode : int32_t {
  MSMNone = 1,
  MSMPrefilterDefault = 2048,
};

enum DeviceBehaviourMode : int32_t {
  DBMHardwareVertexProcessing = 1,
  DBMMixedVertexProcessing = 2,
  DBMPureDevice = 3,
  DBMSoftwareVertexProcessing = 4,
};

// The engine's pixel formats; 17 to 19 are depth formats.
enum TextureFormat : int32_t {
  TF_NOT_SUPPORTED = 0,
  TF_RGB_888 = 1,
  TF_ARGB_8888 = 2,
  TF_XRGB_8888 = 3,
  TF_ARGB_4444 = 4,
  TF_ARGB_1555 = 5,
  TF_RGB_565 = 6,
  TF_RGB_555 = 7,
  TF_A_8 = 8,
  TF_L_8 = 9,
  TF_P_8 = 10,
  TF_S3TC1 = 12,
  TF_S3TC2 = 13,
  TF_S3TC3 = 14,
  TF_S3TC4 = 15,
  TF_S3TC5 = 16,
  TF_DEPTH_24_8 = 17,
  TF_DEPTH_16 = 18,
  TF_DEPTH_32 = 19,
};

// The flag word of a vertex layout.
using VertexFormat = uint32_t;
constexpr VertexFormat VFPosition = 0x1;
constexpr VertexFormat VFTransformed = 0x4;
constexpr VertexFormat VFNormal = 0x10;
constexpr VertexFormat VFDiffuse = 0x40;
constexpr VertexFormat VFSpecular = 0x100;
constexpr VertexFormat VFTex0Size1 = 0x200, VFTex0Size2 = 0x400, VFTex0Size3 = 0x800, VFTex0Size4 = 0x2000000;
constexpr VertexFormat VFTex1Size1 = 0x1000, VFTex1Size2 = 0x2000, VFTex1Size3 = 0x4000, VFTex1Size4 = 0x4000000;
constexpr VertexFormat VFTex2Size1 = 0x8000, VFTex2Size2 = 0x10000, VFTex2Size3 = 0x20000, VFTex2Size4 = 0x8000000;
constexpr VertexFormat VFTex3Size1 = 0x40000, VFTex3Size2 = 0x80000, VFTex3Size3 = 0x100000,
                       VFTex3Size4 = 0x10000000;
constexpr VertexFormat VFWeights1 = 0x200000, VFWeights2 = 0x400000, VFWeights3 = 0x800000, VFWeights4 = 0x1000000;
constexpr VertexFormat VFBlendIndex = 0x20000000;

// The device's flexible vertex format and stride for a vertex layout.
void toDeviceVertexFormat(VertexFormat format, uint32_t& deviceFormat, uint32_t& stride);
// Bytes per vertex; packed blend indexes count blendIndexBytes (4 on the device, 16 in plain memory).
uint32_t vertexFormatStride(VertexFormat format, uint32_t blendIndexBytes = 4);
// Bits 0x2 and 0x8 mark layouts a device buffer cannot hold unchanged.
inline bool needsConversion(VertexFormat format) { return (format & 0xA) != 0; }

using BlockUsage = uint32_t;
constexpr BlockUsage BUStatic = 0x1, BUDynamic = 0x2, BUManaged = 0x4, BUSystemPool = 0x8,
                     BUSoftwareProcessing = 0x10, BUSystemMemory = 0x20;

// A colour packed as the device packs it: alpha in the top byte, then red, green, blue.
struct Color32 {
  uint32_t argb = 0;
  static Color32 fromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return Color32{(uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b};
  }
  bool operator==(const Color32& o) const { return argb == o.argb; }
};

}  // namespace orka::tes2
