#include "engine/rend/CubeMaps.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/rend/TextureFormat.h"

namespace orka::tes2 {

namespace {

Vec3 normalized(Vec3 v) {
  v.normalize();
  return v;
}

uint8_t encodeComponent(float c) {
  const float v = c * 127.0f + 128.0f;
  // Rounding may put a unit component a hair outside [-1, 1].
  if (!(v >= 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v);
}

}  // namespace

Vec3 cubeFaceDirection(uint32_t face, uint32_t x, uint32_t y, uint32_t edge) {
  // A one-texel face has only its centre.
  const float span = edge > 1 ? static_cast<float>(edge - 1) : 0.0f;
  const float s = span > 0.0f ? static_cast<float>(x) / span * 2.0f - 1.0f : 0.0f;
  const float t = span > 0.0f ? static_cast<float>(y) / span * 2.0f - 1.0f : 0.0f;
  switch (face) {
    case 0: return {1.0f, -t, -s};
    case 1: return {-1.0f, -t, s};
    case 2: return {s, 1.0f, t};
    case 3: return {s, -1.0f, -t};
    case 4: return {s, -t, 1.0f};
    default: return {-s, -t, -1.0f};
  }
}

uint32_t encodeCubeTexel(const Vec3& v) {
  return 0xff000000u | uint32_t{encodeComponent(v.x)} << 16 | uint32_t{encodeComponent(v.y)} << 8 |
         encodeComponent(v.z);
}

bool calcCubeMap(ICubeTexture* cube, uint32_t edge, Vec3& light, bool dumpFaces, int lookupType) {
  light.normalize();
  if (!cube) return false;
  MemoryTexture2D* dump = nullptr;
  if (dumpFaces) {
    dump = new MemoryTexture2D();
    if (!dump->create(edge, edge, 1, cube->getFormat())) {
      dump->release();
      dump = nullptr;
    }
  }
  bool result = true;
  for (uint32_t i = 0; i < 6 && result; ++i) {
    ITexture2D* face = cube->getFace(i);
    if (!face) {
      ORKA_LOG(DTError) << "calcCubeMap() could not get cube face " << i << "...aborting.";
      result = false;
      break;
    }
    // Texels are written as 32-bit words; a narrower face would be overrun.
    if (textureFormatBits(face->getFormat()) != 32 || face->getWidth() < edge || face->getHeight() < edge) {
      ORKA_LOG(DTError) << "calcCubeMap() cube face " << i << " is not a 32-bit face of edge " << edge
                        << "...aborting.";
      result = false;
      break;
    }
    TextureLock lock;
    if (!face->lock(nullptr, face->getFormat(), 0, lock, 0) || !lock.data) {
      result = false;
      break;
    }
    TextureLock dumpLock;
    char fileName[32] = {};
    const bool dumping = dump && dump->lock(nullptr, dump->getFormat(), 0, dumpLock, 0);
    if (dumping) std::snprintf(fileName, sizeof fileName, "ctexface%u.tga", i);
    for (uint32_t y = 0; y < edge; ++y) {
      auto* row = static_cast<uint8_t*>(lock.data) + static_cast<size_t>(y) * static_cast<size_t>(lock.pitch);
      for (uint32_t x = 0; x < edge; ++x) {
        const Vec3 direction = normalized(cubeFaceDirection(i, x, y, edge));
        Vec3 value;
        switch (lookupType) {
          case CMLHalfVector: value = normalized(direction + light); break;
          case CMLDotProduct: {
            const float d = dot(direction, light);
            value = {d, d, d};
            break;
          }
          case CMLNormalization: value = direction; break;
          default:
            ORKA_LOG(DTError) << "unknown cubemap lookup type specified!!!";
            break;  // the zero vector: mid grey
        }
        const uint32_t texel = encodeCubeTexel(value);
        putLE32(row + static_cast<size_t>(x) * 4, texel);
        if (dumping) {
          putLE32(static_cast<uint8_t*>(dumpLock.data) + static_cast<size_t>(y) * dumpLock.pitch + x * 4u, texel);
        }
      }
    }
    face->unlock(0);
    if (dumping) {
      dump->unlock(0);
      if (gTextureManager) gTextureManager->saveTexture(fileName, dump);
    }
  }
  if (dump) dump->release();
  return result;
}

ICubeTexture* makeNormalizedHalfVectorCubeMap(uint32_t edge, TextureFormat format, Vec3& lightDirection,
                                              bool dumpFaces) {
  if (!gRenderer) {
    ORKA_LOG(DTError) << "No renderer available....aborting.";
    return nullptr;
  }
  if (!gRenderer->hasCubeMaps()) return nullptr;
  ITexture* texture = gRenderer->createCubeTexture(edge, 1, format, 0, "");
  auto* cube = queryAs<ICubeTexture>(texture, IID_ICubeTexture);
  if (cube) {
    calcCubeMap(cube, edge, lightDirection, dumpFaces, CMLHalfVector);
    return cube;
  }
  if (texture) texture->release();
  if (gRenderer->queryInterface(IID_NullRendererMarker)) return nullptr;
  ORKA_LOG(DTError) << "makeNormalizedHalfVectorCubeMap() Failed to create cubemap";
  return nullptr;
}

}  // namespace orka::tes2
