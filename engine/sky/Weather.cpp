#include "engine/sky/Weather.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/geom/ProcessRandom.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/PathSafety.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ITextureManager.h"
#include "engine/world/ScriptText.h"

#define ORKA_SKY_ERROR ORKA_LOG_AT(::orka::tes2::DTError, __FILE__, __LINE__, "")

namespace orka::tes2::sky {

namespace {

// Dynamic vertices: rewritten every frame by a weather pass.
constexpr uint32_t c_weatherBlockUsage = 2;

uint32_t nextBits() { return ((static_cast<uint32_t>(geom::globalRandom().next()) | 0x80u) >> 7) + 1u; }

void makeVertexStorage(WPart* owner, VertexFormat format, uint32_t vertices) {
  if (!gRenderer) return;
  gRenderer->beginBlockCluster("", 0, 0, "");
  owner->setVertexBlock(gRenderer->createVertexBlock(c_weatherBlockUsage, format, vertices));
  gRenderer->endBlockCluster();
}

// The offset of either kind: x and z in (-random, random], y too or, upward
// only, in (0, random]; drawn x, y, z. Random 0 leaves it as it is.
void drawDirectionOffset(WeatherParticle& p, bool upward) {
  const float r = p.owner->random;
  if (r == 0.0f) return;
  const float x = weatherDirection() * r;
  const float y = (upward ? weatherUnit() : weatherDirection()) * r;
  const float z = weatherDirection() * r;
  p.directionOffset = {x, y, z};
}

// Kind 0: one point a particle.
class PointParticle final : public WeatherParticle {
 public:
  void reset() override { drawDirectionOffset(*this, false); }
  void createVertexStorage(int32_t count) override { makeVertexStorage(owner, 0x241, static_cast<uint32_t>(count)); }
};

// Kind 1: a quad a particle; the offset never points down.
class QuadParticle final : public WeatherParticle {
 public:
  void reset() override { drawDirectionOffset(*this, true); }
  void createVertexStorage(int32_t count) override {
    makeVertexStorage(owner, 0x4841, 4u * static_cast<uint32_t>(count));
  }
};

// The byte of one colour component: v x 255 truncated, low eight bits.
uint32_t colourByte(float v) {
  const double scaled = double(v) * 255.0;
  if (!(scaled == scaled)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(std::clamp(scaled, -2.0e9, 2.0e9)) & 0xff);
}

}  // namespace

float weatherUnit() { return static_cast<float>(nextBits() * (1.0 / 16777216.0)); }
float weatherDirection() { return static_cast<float>(nextBits() * (1.0 / 8388608.0) - 1.0); }

// Lives for the whole run, like the sky.
static Weather*& weatherSlot() {
  static Weather* s_weather = new Weather();
  return s_weather;
}

Weather& weather() { return *weatherSlot(); }

void resetWeather() {
  delete weatherSlot();
  weatherSlot() = new Weather();
}

// WPart.

WPart::WPart() = default;

WPart::~WPart() {
  close();
  for (ITexture*& texture : m_textures) {
    if (texture) texture->release();
    texture = nullptr;
  }
}

void WPart::setVertexBlock(IVertexBlock* block) {
  if (m_vertexBlock) m_vertexBlock->release();
  m_vertexBlock = block;
}

void WPart::freeParticles() {
  m_particles.clear();
  setVertexBlock(nullptr);
}

void WPart::removeAll() {
  freeParticles();
  m_numParticles = 0;
}

void WPart::close() {
  removeAll();
  active = false;
}

void WPart::spawn() {
  std::unique_ptr<WeatherParticle> particle;
  if (m_type == 1)
    particle = std::make_unique<QuadParticle>();
  else
    particle = std::make_unique<PointParticle>();
  particle->owner = this;
  Vec3 p(9999999.0f, 9999999.0f, 9999999.0f);
  while (std::sqrt(p.lengthSquared()) > m_radius) {
    const float x = -m_radius + weatherUnit() * 2.0f * m_radius;
    const float y = -m_radius + weatherUnit() * 2.0f * m_radius;
    const float z = -m_radius + weatherUnit() * 2.0f * m_radius;
    p = {x, y, z};
  }
  particle->position = {p.x * m_scale.x, p.y * m_scale.y, p.z * m_scale.z};
  particle->reset();
  m_particles.push_back(std::move(particle));
}

void WPart::setNumParticles(int32_t count) {
  if (count < 0) {
    ORKA_SKY_ERROR << "WPart.numParticles: a negative count is refused: " << count;
    return;
  }
  if (m_numParticles != 0) freeParticles();
  m_numParticles = count;
  m_particles.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) spawn();
  if (count != 0) m_particles.front()->createVertexStorage(count);
  active = true;
}

void WPart::setRadius(float radius) {
  // A negative radius (or no number) would never hold a spawn point.
  if (!(radius >= 0.0f)) {
    ORKA_SKY_ERROR << "WPart.radius: a negative radius is refused: " << radius;
    return;
  }
  m_radius = radius;
  setNumParticles(m_numParticles);
}

void WPart::setScale(const Vec3& scale) {
  m_scale = scale;
  setNumParticles(m_numParticles);
}

void WPart::setType(int32_t type) {
  if (type == 0 || type == 1) m_type = type;
}

void WPart::setTexture(uint32_t slot, const std::string& name) {
  if (slot >= c_textureSlots) {
    ORKA_SKY_ERROR << "WPart.setTexture: no texture slot " << slot << " (0 to 7)";
    return;
  }
  if (equalsNoCase(name, m_textureNames[slot])) return;
  ITexture* texture = gTextureManager ? gTextureManager->getTexture("texture/" + name) : nullptr;
  if (!texture) return;
  if (m_textures[slot]) m_textures[slot]->release();
  m_textures[slot] = texture;
  m_textureNames[slot] = name;
}

std::string WPart::getTexture(uint32_t slot) const {
  return slot < c_textureSlots ? m_textureNames[slot] : std::string("Wrong index!");
}

void WPart::setColor(const Vec4& c) {
  m_colour = colourByte(c.x) | colourByte(c.y) << 8 | colourByte(c.z) << 16 | colourByte(c.w) << 24;
}

Vec4 WPart::getColor() const {
  auto component = [this](int shift) { return static_cast<float>((m_colour >> shift) & 0xff) / 255.0f; };
  return {component(0), component(8), component(16), component(24)};
}

void WPart::setPointSpriteMinSize(float value) {
  if (value >= 1.0f && value <= 64.0f) m_pointSpriteMinSize = value;
}

void WPart::setPointSpriteMaxSize(float value) {
  if (value >= 1.0f && value <= 64.0f) m_pointSpriteMaxSize = value;
}

// Weather.

void Weather::initWeather() {
  m_initialised = true;
  m_parts.push_back(std::make_unique<WPart>());
}

void Weather::removeLastWeather() {
  if (m_parts.empty()) return;
  m_parts.pop_back();
}

void Weather::removeAllWeather() {
  while (!m_parts.empty()) removeLastWeather();
}

void Weather::crossFade(int32_t from, int32_t to, float time) {
  if (crossFadeTimeLeft != 0.0f) return;
  crossFadeFrom = from;
  crossFadeTo = to;
  crossFadeTimeLeft = crossFadeTime = time;
}

std::string Weather::scriptText() const {
  using world::scriptNumber;
  if (!m_initialised) return {};
  std::ostringstream out;
  out << "rem\nrem *** Weather Data Base  ***\nrem\n";
  out << "Weather.initWeather\n";
  if (const WPart* p = part(0)) {
    out << "WPart.type " << p->getType() << "\n";
    out << "WPart.radius " << scriptNumber(p->getRadius()) << "\n";
    out << "WPart.partSize " << scriptNumber(p->partSize.x) << "/" << scriptNumber(p->partSize.y) << "\n";
    out << "WPart.speed " << world::scriptVector(p->speed) << "\n";
    out << "WPart.numParticles " << p->getNumParticles() << "\n";
    for (uint32_t i = 0; i < WPart::c_textureSlots; ++i)
      out << "WPart.setTexture " << i << " " << world::scriptName(p->getTexture(i)) << "\n";
    if (p->random != 0.0f) out << "WPart.random " << scriptNumber(p->random) << "\n";
    out << "WPart.displacement " << world::scriptVector(p->displacement) << "\n";
  }
  return out.str();
}

bool Weather::saveAll(const std::string& fileName) {
  if (!io::isPathInsideGameTree(fileName)) {
    ORKA_SKY_ERROR << "Weather.saveAll refused a path outside the game folders: " << fileName;
    return false;
  }
  if (!m_initialised || !io::g_fileManager) return false;
  const std::string text = scriptText();
  return io::g_fileManager->writeFile(fileName, text.data(), static_cast<uint32_t>(text.size()), true);
}

}  // namespace orka::tes2::sky
