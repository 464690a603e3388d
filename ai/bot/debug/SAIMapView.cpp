#include "ai/bot/debug/SAIMapView.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ai/bot/strategy/SAIMap.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ScreenQuad.h"

namespace orka::ks::ai {

namespace {

constexpr float c_viewAlpha = 0.8f;

uint32_t channel(float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Half the value over red, then green, then blue.
uint32_t spread(float value) {
  const float v = std::max(0.0f, value * 0.5f);
  return 0xFF000000u | channel(v) << 16 | channel(v - 1.0f) << 8 | channel(v - 2.0f);
}

}  // namespace

uint32_t SAIMapView::colourOf(const SAIMap& map, int kind, size_t cell) {
  auto layer = [&](SAIMap::Layer l) {
    const auto& values = map.getLayer(l);
    return cell < values.size() ? values[cell] : 0.0f;
  };
  switch (kind) {
    case StaticTemperature:
      return spread(layer(SAIMap::StaticTemperature));
    case DynamicTemperature:
      return spread(cell < map.getAccumulators().size() ? map.getAccumulators()[cell].sum(TTNDynamic) : 0.0f);
    case OwnStrength:
      return spread(layer(SAIMap::OwnStrength));
    case EnemyStrength:
      return spread(layer(SAIMap::EnemyStrength));
    case Influence:
      return spread(layer(SAIMap::Influence));
    case HolderStatus: {
      const int32_t status = cell < map.getStatus().size() ? map.getStatus()[cell] : StatusMap::Neutral;
      return status == StatusMap::Owned ? 0xFF00C000u : status == StatusMap::Hostile ? 0xFFC00000u : 0xFF808080u;
    }
    case TopProduct: {
      const uint32_t grey = channel(std::min(layer(SAIMap::TopProduct), 1.0f));
      return 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    default:
      return spread(layer(SAIMap::TopTemperature));
  }
}

std::unique_ptr<SAIMapView> SAIMapView::create(const SAIMap& map, int kind, float x, float y, float width,
                                               float height) {
  tes2::IRenderer* renderer = tes2::gRenderer;
  if (!renderer) return nullptr;
  tes2::ITexture* texture = renderer->createTexture(uint32_t(map.getSizeX()), uint32_t(map.getSizeZ()), 1,
                                                    tes2::TF_ARGB_8888, 0, "", nullptr);
  if (!texture) return nullptr;
  std::unique_ptr<SAIMapView> view(new (std::nothrow) SAIMapView(map, kind, texture));
  if (!view) {
    texture->release();
    return nullptr;
  }
  view->m_quad.reset(new (std::nothrow)
                         tes2::ScreenQuad(texture, x, y, width, height, tes2::SQBAlpha, c_viewAlpha));
  if (!view->m_quad) return nullptr;
  return view;
}

std::unique_ptr<SAIMapDisplay> SAIMapDisplay::create(const SAIMap& map, int kind, float x, float y, float width,
                                                     float height) {
  return SAIMapView::create(map, kind, x, y, width, height);
}

SAIMapView::SAIMapView(const SAIMap& map, int kind, tes2::ITexture* texture)
    : m_map(map), m_kind(kind), m_texture(texture) {}

SAIMapView::~SAIMapView() {
  m_quad.reset();
  if (m_texture) m_texture->release();
}

bool SAIMapView::redraw() {
  auto* surface = static_cast<tes2::ITexture2D*>(m_texture->queryInterface(tes2::IID_ITexture2D));
  tes2::TextureLock lock;
  if (!surface || !surface->lock(nullptr, tes2::TF_ARGB_8888, 0, lock, 0)) return false;
  if (!lock.data) {
    surface->unlock(0);
    return false;
  }
  const int width = m_map.getSizeX();
  const size_t pitch = lock.pitch > 0 ? size_t(lock.pitch) : size_t(width) * 4;
  auto* bytes = static_cast<uint8_t*>(lock.data);
  for (int z = 0; z < m_map.getSizeZ(); ++z)
    for (int x = 0; x < width; ++x) {
      const uint32_t colour = colourOf(m_map, m_kind, size_t(x + z * width));
      std::memcpy(bytes + size_t(z) * pitch + size_t(x) * 4, &colour, 4);
    }
  surface->unlock(0);
  return true;
}

void SAIMapView::draw() {
  if (m_quad) m_quad->render();
}

}  // namespace orka::ks::ai
