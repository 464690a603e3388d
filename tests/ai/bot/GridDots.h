#pragma once
// Circles for the information grid: AI objects at a position with a full
// information whose Physical part reports the radius, each under a handle of
// the program's table. Shared by the grid's tests and its benchmark.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/core/HandleTable.h"

namespace orka::ks::ai::test {

class RadiusPart final : public InformationPart {
 public:
  explicit RadiusPart(float radius) : m_radius(radius) {}
  int getIndex() const override { return 0; }
  float getRadius() const override { return m_radius; }

 private:
  float m_radius;
};

class Dot final : public AIObjectAdapter {
 public:
  Dot(float x, float z, float radius) : position(x, 0.0f, z), radius(radius) {
    information = std::make_unique<FullInformation>(*this, 0u, 0.0f, 0.0f, 0.0f);
    information->addPart(new RadiusPart(radius));
    handle = getHandleTable()->add(information.get());
  }
  ~Dot() override { getHandleTable()->release(handle); }
  tes2::Vec3 getPosition() const override { return position; }

  tes2::Vec3 position;
  float radius;
  std::unique_ptr<FullInformation> information;
  AIObjectHandle handle = 0;
};

// A fixed pseudo-random sequence, the same in every run.
class DotRandom {
 public:
  explicit DotRandom(uint32_t seed) : m_state(seed) {}
  // In [low, high).
  float next(float low, float high) {
    m_state = m_state * 1664525u + 1013904223u;
    return low + (high - low) * float(m_state >> 8) / float(1u << 24);
  }

 private:
  uint32_t m_state;
};

// count dots over [low, high) in x and z with radii up to maxRadius.
inline std::vector<std::unique_ptr<Dot>> makeDots(int count, float low, float high, float maxRadius, uint32_t seed) {
  DotRandom random(seed);
  std::vector<std::unique_ptr<Dot>> dots;
  for (int i = 0; i < count; ++i) {
    const float x = random.next(low, high);
    const float z = random.next(low, high);
    dots.push_back(std::make_unique<Dot>(x, z, random.next(0.0f, maxRadius)));
  }
  return dots;
}

}  // namespace orka::ks::ai::test
