#include "engine/rend/DefaultShader.h"

#include <cstring>

#include "engine/rend/IRenderer.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::tes2 {

DefaultShader::~DefaultShader() {
  if (m_texture) m_texture->release();
}

IBase* DefaultShader::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IShader ? static_cast<IShader*>(this) : nullptr;
}

bool DefaultShader::fill(const uint32_t* colour) {
  if (!m_texture) {
    if (!gRenderer) return false;
    m_texture = gRenderer->createTexture(c_edge, c_edge, 1, TF_RGB_888, 0, "", nullptr);
    if (!m_texture) return false;
  }
  auto* surface = static_cast<ITexture2D*>(m_texture->queryInterface(IID_ITexture2D));
  TextureLock lock;
  if (!surface || !surface->lock(nullptr, TF_RGB_888, 0, lock, 0)) return false;
  if (!lock.data) {
    surface->unlock(0);
    return false;
  }
  // Rows may be padded: the pitch comes from the lock.
  const size_t pitch = lock.pitch > 0 ? static_cast<size_t>(lock.pitch) : c_edge * 3;
  auto* bytes = static_cast<uint8_t*>(lock.data);
  for (uint32_t y = 0; y < c_edge; ++y) {
    uint8_t* row = bytes + y * pitch;
    std::memset(row, 0, c_edge * 3);
    for (uint32_t x = 0; x < c_edge; ++x) {
      uint8_t* texel = row + x * 3;
      if (colour) {
        texel[0] = static_cast<uint8_t>(*colour >> 16);
        texel[1] = static_cast<uint8_t>(*colour >> 8);
        texel[2] = static_cast<uint8_t>(*colour);
      } else if (x % 3 != 0 && y % 3 != 0) {
        texel[1] = static_cast<uint8_t>(2 * x);
        texel[2] = static_cast<uint8_t>(2 * y);
      }
    }
  }
  surface->unlock(0);
  return true;
}

void DefaultShader::beginPass(int) {
  RenderStateCache::pushStates();
  RenderStateCache::setPixelShader(nullptr);
  RenderStateCache::setCullMode(d3d8::D3DCULL_NONE);
  RenderStateCache::setTexture(0, m_texture);
  // Sent now and recorded, so the combine is re-applied later.
  rend::changeTextureStageColorOp(0, d3d8::D3DTOP_SELECTARG1, d3d8::D3DTA_TEXTURE, d3d8::D3DTA_TEXTURE);
  rend::setTextureStageColorOp(0, d3d8::D3DTOP_SELECTARG1, d3d8::D3DTA_TEXTURE, d3d8::D3DTA_TEXTURE);
}

void DefaultShader::endPass(int) { RenderStateCache::popStates(); }

}  // namespace orka::tes2
