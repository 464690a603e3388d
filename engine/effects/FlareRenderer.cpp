#include "engine/effects/FlareRenderer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/effects/LensFlare.h"
#include "engine/effects/LensFlareObject.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderStateCache.h"

namespace orka::tes2::effects {

namespace {
constexpr uint32_t c_blendSourceAlpha = 5, c_blendOne = 2;
}  // namespace

bool& lensFlareEnabled() {
  static bool enabled = true;
  return enabled;
}

FlareRenderer::FlareRenderer(LensFlareObjectImpl& owner) : m_owner(owner) {
  m_bounds.dirty = 0;
  // A negative sprite total sizes no vertices.
  m_vertices.resize(4 * static_cast<size_t>(std::max(owner.totalSprites(), 0)));
  m_vertexShader = gRenderer ? gRenderer->createVertexShader("Shaders/FlareShader", {c_flareVertexFormat}) : nullptr;
  if (!m_vertexShader) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Error loading: Shaders/FlareShader vertex shader";
}

FlareRenderer::~FlareRenderer() {
  if (m_vertexShader) m_vertexShader->release();
}

IBase* FlareRenderer::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IGeometryDrawable || iid == geom::IID_IGeometry ? this : nullptr;
}

void FlareRenderer::resetBounds() {
  m_bounds.min = Vec3(-100.0f, -100.0f, -100.0f);
  m_bounds.max = Vec3(100.0f, 100.0f, 100.0f);
  m_bounds.dirty = 0;
}

bool FlareRenderer::drawsTheSun() { return m_owner.isSun() || equalsNoCase(m_owner.getName(), "sun"); }

void FlareRenderer::draw(IRenderView*, uint32_t) {
  if (!lensFlareEnabled()) return;
  RenderStateCache::pushStates();
  RenderStateCache::setAlphaBlendEnable(true);
  RenderStateCache::setBlendFactors(c_blendSourceAlpha, c_blendOne);
  RenderStateCache::setAlphaTestEnable(true);
  RenderStateCache::setDepthWriteEnable(false);
  if (drawsTheSun()) {
    RenderStateCache::setVertexShaderObject(m_vertexShader);
    // Every quad but the last; a quad whose sprite the object does not hold is skipped.
    const size_t quads = m_vertices.size() / 4;
    const auto& sprites = m_owner.sprites();
    for (size_t i = 0; i + 1 < quads && i < sprites.size(); ++i) {
      RenderStateCache::setTexture(0, sprites[i]->texture);
      if (gRenderer) gRenderer->drawPrimitiveUP(c_flarePrimitiveType, 1, c_flareVertexFormat, &m_vertices[4 * i]);
    }
  }
  RenderStateCache::popStates();
}

}  // namespace orka::tes2::effects
