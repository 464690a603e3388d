#pragma once
// The lightmap ray tracer of the tool modes: lights the sample points that a
// terrain or an object geometry hands out (ILightSampling) from the sun over
// the level's own data. A point is lit by the sun when a ray towards it
// leaves the terrain's height field and meets no collision mesh of another
// object; every point gets the ambient share besides.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/Hook.h"
#include "engine/core/Mat4.h"
#include "engine/core/ModuleBase.h"
#include "engine/core/RefCounted.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::tes2::geom {
class ILightSampling;
}

namespace orka::tes2::tool {

constexpr InterfaceId IID_IRayTracer = 0x9d3e51fc;
constexpr ClassId CLSID_RayTracer = 0x9d3e51fd;

struct RayTraceCounts {
  int64_t samples = 0;  // points lit
  int64_t shadowed = 0; // of them, out of the sun
  int32_t samplers = 0; // terrains or objects traced
};

class IRayTracer : public IBase {
 public:
  // The direction towards the sun (normalised here).
  virtual void setSunDirection(const Vec3& towardsSun) = 0;
  virtual const Vec3& getSunDirection() = 0;
  // The light every point gets, sun or not (0 .. 1).
  virtual void setAmbient(float ambient) = 0;
  virtual float getAmbient() = 0;
  // Called between pieces of work: the program keeps its window answering.
  virtual void setBetweenPieces(std::function<void()> call) = 0;
  // The current terrain's tiles; false when it hands out no sampler.
  virtual bool traceTerrain(const std::string& mode) = 0;
  // Every object whose geometry supports light sampling.
  virtual bool traceObjects() = 0;
  // What the last trace did.
  virtual const RayTraceCounts& getCounts() = 0;
};

class RayTracer final : public RefCounted<IRayTracer> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  void setSunDirection(const Vec3& towardsSun) override;
  const Vec3& getSunDirection() override { return m_sun; }
  void setAmbient(float ambient) override { m_ambient = ambient; }
  float getAmbient() override { return m_ambient; }
  void setBetweenPieces(std::function<void()> call) override { m_betweenPieces = std::move(call); }
  bool traceTerrain(const std::string& mode) override;
  bool traceObjects() override;
  const RayTraceCounts& getCounts() override { return m_counts; }

  // The intensity of one point with its normal, the object it lies on left out of the shadow test.
  float lightAt(const Vec3& position, const Vec3& normal, world::IObject* self);

 private:
  // Lights every item of the sampler the source hands out; false when it hands out none.
  bool trace(geom::ILightSampling& source, world::IObject* self, const Mat4* toWorld);
  bool terrainBlocks(const Vec3& start) const;
  // The highest ground and the objects that may cast a shadow, once a trace.
  void measureTerrain();
  void collectCasters();
  // Whether the ray towards the sun passes near an object other than the lit one.
  bool nearsCaster(const Vec3& start, world::IObject* self) const;

  struct Caster {
    Vec3 centre;
    float radius;
    world::IObject* root;
  };
  std::vector<Caster> m_casters;

  Vec3 m_sun{0.0f, 0.707f, 0.707f};
  float m_ambient = 0.35f;
  float m_highestGround = 0.0f;
  std::function<void()> m_betweenPieces;
  RayTraceCounts m_counts;
};

extern Hook<IRayTracer*> g_rayTracer;

class RayTracerModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  void getSingletonList(std::vector<SingletonEntry>& list) override;
};

IModule* createRayTracerModule();

}  // namespace orka::tes2::tool
