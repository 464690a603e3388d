#pragma once
// The weather data base: weather parts, each a field of particles scattered
// in a scaled sphere around a point of interest, with up to eight textures
// and the settings a weather pass would use. Particles are placed and given
// vertex storage; nothing moves or draws them yet. One instance for the whole
// run (weather()), built through the Weather and WPart console objects.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2 {
class ITexture;
class IVertexBlock;
}  // namespace orka::tes2

namespace orka::tes2::sky {

class WPart;

// One weather particle; its kind decides the direction offset and the vertex layout.
class WeatherParticle {
 public:
  virtual ~WeatherParticle() = default;
  // Draws the direction offset.
  virtual void reset() = 0;
  virtual void update(float) {}
  virtual void draw() {}
  // Vertex storage for count particles of this kind, kept by the owner part.
  virtual void createVertexStorage(int32_t count) = 0;

  Vec3 position;
  Vec3 directionOffset;
  WPart* owner = nullptr;
};

class WPart {
 public:
  static constexpr int c_textureSlots = 8;

  WPart();
  ~WPart();
  WPart(const WPart&) = delete;
  WPart& operator=(const WPart&) = delete;

  void close();
  void removeAll();
  // Recreates the particles; a negative count is refused with a message.
  void setNumParticles(int32_t count);
  int32_t getNumParticles() const { return m_numParticles; }
  // Respawns; a negative radius is refused with a message.
  void setRadius(float radius);
  float getRadius() const { return m_radius; }
  void setScale(const Vec3& scale);
  const Vec3& getScale() const { return m_scale; }
  // Only 0 and 1 are kept.
  void setType(int32_t type);
  int32_t getType() const { return m_type; }
  // A slot outside 0..7 is refused with a message.
  void setTexture(uint32_t slot, const std::string& name);
  std::string getTexture(uint32_t slot) const;
  ITexture* getTextureObject(uint32_t slot) const { return slot < c_textureSlots ? m_textures[slot] : nullptr; }
  void setColor(const Vec4& colour);
  Vec4 getColor() const;
  uint32_t getPackedColor() const { return m_colour; }
  void setFadeInValue(float value) { m_fadeInRate = 1.0f / value; }
  float getFadeInValue() const { return 1.0f / m_fadeInRate; }
  // Kept only within 1..64.
  void setPointSpriteMinSize(float value);
  void setPointSpriteMaxSize(float value);
  float getPointSpriteMinSize() const { return m_pointSpriteMinSize; }
  float getPointSpriteMaxSize() const { return m_pointSpriteMaxSize; }

  const std::vector<std::unique_ptr<WeatherParticle>>& particles() const { return m_particles; }
  IVertexBlock* getVertexBlock() const { return m_vertexBlock; }
  // Takes the reference; releases the block it replaces.
  void setVertexBlock(IVertexBlock* block);

  bool active = false;
  Vec2 partSize{1.0f, 1.0f};
  std::string centerAroundObject = "camera";
  float random = 1.0f;
  Vec3 speed{0.0f, -5.0f, 0.0f};
  float acceleration = 1.0f;
  Vec3 displacement;
  float fadeZ = 0.0f;

 private:
  void spawn();
  void freeParticles();

  std::vector<std::unique_ptr<WeatherParticle>> m_particles;
  int32_t m_numParticles = 0;
  float m_radius = 0.0f;
  uint32_t m_colour = 0xFFFFFFFFu;
  std::string m_textureNames[c_textureSlots];
  ITexture* m_textures[c_textureSlots] = {};
  int32_t m_type = 0;
  Vec3 m_scale{1.0f, 1.0f, 1.0f};
  float m_fadeInRate = 100000000.0f;
  IVertexBlock* m_vertexBlock = nullptr;
  float m_pointSpriteMinSize = 1.0f;
  float m_pointSpriteMaxSize = 64.0f;
};

class Weather {
 public:
  void initWeather();
  void removeLastWeather();
  void removeAllWeather();
  // Takes effect only while no cross fade is pending.
  void crossFade(int32_t from, int32_t to, float time);
  // Writes the weather script; false when nothing is set up, the path leaves
  // the game's folders or the file cannot be written whole.
  bool saveAll(const std::string& fileName);
  std::string scriptText() const;

  bool isInitialised() const { return m_initialised; }
  int32_t getPartCount() const { return static_cast<int32_t>(m_parts.size()); }
  // The part the WPart commands address, or null.
  WPart* lastPart() const { return m_parts.empty() ? nullptr : m_parts.back().get(); }
  WPart* part(size_t i) const { return i < m_parts.size() ? m_parts[i].get() : nullptr; }

  int32_t crossFadeFrom = 0, crossFadeTo = 0;
  float crossFadeTimeLeft = 0.0f, crossFadeTime = 0.0f;

 private:
  bool m_initialised = false;
  std::vector<std::unique_ptr<WPart>> m_parts;
};

// The one weather data base of the run.
Weather& weather();
// Replaces it by a new one, as a new run starts with.
void resetWeather();

// A unit number in (0, 1] and a direction number in (-1, 1] from the shared generator.
float weatherUnit();
float weatherDirection();

}  // namespace orka::tes2::sky
