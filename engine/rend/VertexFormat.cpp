// Vertex layout to the device's flexible vertex format.
#include "engine/rend/RendTypes.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::tes2 {

void toDeviceVertexFormat(VertexFormat format, uint32_t& deviceFormat, uint32_t& stride) {
  using namespace orka::d3d8;
  uint32_t fvf = 0, size = 0;
  if (format & VFPosition) fvf = D3DFVF_XYZ, size = 12;
  if (format & VFTransformed) fvf |= D3DFVF_XYZRHW, size += 16;
  // Weight and blend-index codes are or-ed into the position field unchanged.
  if (format & VFWeights1) fvf |= 6, size += 4;
  if (format & VFWeights2) fvf |= 8, size += 8;
  if (format & VFWeights3) fvf |= 10, size += 12;
  if (format & VFWeights4) fvf |= 12, size += 16;
  if (format & VFBlendIndex) fvf |= 4, size += 4;
  if (format & VFNormal) fvf |= D3DFVF_NORMAL, size += 12;
  if (format & VFDiffuse) fvf |= D3DFVF_DIFFUSE, size += 4;
  if (format & VFSpecular) fvf |= D3DFVF_SPECULAR, size += 4;
  static const VertexFormat sets[4][4] = {{VFTex0Size1, VFTex0Size2, VFTex0Size3, VFTex0Size4},
                                          {VFTex1Size1, VFTex1Size2, VFTex1Size3, VFTex1Size4},
                                          {VFTex2Size1, VFTex2Size2, VFTex2Size3, VFTex2Size4},
                                          {VFTex3Size1, VFTex3Size2, VFTex3Size3, VFTex3Size4}};
  static const uint32_t codes[4] = {D3DFVF_TEXTUREFORMAT1, D3DFVF_TEXTUREFORMAT2, D3DFVF_TEXTUREFORMAT3,
                                    D3DFVF_TEXTUREFORMAT4};
  uint32_t count = 0;
  for (uint32_t set = 0; set < 4; ++set) {
    for (uint32_t n = 0; n < 4; ++n) {
      if (format & sets[set][n]) {
        size += 4 * (n + 1);
        fvf |= D3DFVF_TEXCOORDSIZE(codes[n], set);
        ++count;
        break;
      }
    }
  }
  if (count) fvf |= count << D3DFVF_TEXCOUNT_SHIFT;
  deviceFormat = fvf;
  stride = size;
}

uint32_t vertexFormatStride(VertexFormat format, uint32_t blendIndexBytes) {
  uint32_t deviceFormat = 0, stride = 0;
  toDeviceVertexFormat(format, deviceFormat, stride);
  return (format & VFBlendIndex) ? stride - 4 + blendIndexBytes : stride;
}

}  // namespace orka::tes2
