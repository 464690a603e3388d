#pragma once
// AreaObject: the object of an area object template. Its outline belongs to
// the template; each frame the object plays its sound from the point of the
// outline nearest to the camera while the camera is within the trigger
// radius of it. The editor grows the outline from the camera's position.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/Mat4.h"
#include "engine/world/Bundle.h"
#include "game/templates/GameObjectInterfaces.h"

namespace orka::tes2 {
class DebugLineDrawer;
}

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::ks {

class AreaObjectTemplate;
class AreaObjectImpl;

// The sound start-up's one current area object, whose outline the display
// draws each frame. Null until the start-up installs itself (and in tests).
class ICurrentAreaObject {
 public:
  virtual void setCurrentAreaObject(AreaObjectImpl* area) = 0;
  virtual AreaObjectImpl* getCurrentAreaObject() = 0;

 protected:
  ~ICurrentAreaObject() = default;
};
extern tes2::Hook<ICurrentAreaObject*> g_soundStartup;

constexpr uint32_t c_areaOutlineColour = 0xffff00;

class AreaObjectImpl : public tes2::world::BundleImpl, public IAreaPoints {
 public:
  // From the area object pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void start() override;
  void frameUpdate(float frameTime) override;

  // Adds the camera's ground position as the outline's next corner and marks
  // it with a "DirectionArrow" object when that template exists.
  void addPointAtCamera() override;
  // While Object.renderLines is on: the outline as an open line strip.
  void drawOutline();
  // The strip drawOutline draws: the corners at the object's height.
  std::vector<tes2::Vec3> outlinePoints();

  AreaObjectTemplate* areaTemplate() const { return m_areaTemplate; }
  const tes2::Mat4& getSoundTransform() const { return m_soundTransform; }

 protected:
  explicit AreaObjectImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~AreaObjectImpl() override;

 private:
  AreaObjectTemplate* m_areaTemplate = nullptr;
  tes2::Mat4 m_soundTransform;
  std::unique_ptr<tes2::DebugLineDrawer> m_lines;
};

using AreaObject = tes2::world::ObjectShell<AreaObjectImpl, tes2::world::CLSID_PlayerObject>;

tes2::world::BlockPool& areaObjectPool();

}  // namespace orka::ks
