#pragma once
// The object drawer turns the visible objects of one camera into geometry
// draw calls: some at once, the rest sorted by camera distance, one group
// near to far and one far to near. The priority calculator raises the
// priority of geometries as the camera comes closer. Main thread only.
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/RefCounted.h"
#include "engine/world/Culler.h"

namespace orka::tes2 {
class IRenderView;
}
namespace orka::tes2::geom {
class IGeometry;
}

namespace orka::tes2::world {

class IObject;

constexpr InterfaceId IID_IObjectDrawer = 50044;
constexpr ClassId CLSID_ObjectDrawer = 50045;
constexpr InterfaceId IID_IObjectPriorityCalculator = 50046;
constexpr ClassId CLSID_ObjectPriorityCalculator = 50047;
constexpr InterfaceId IID_IGeometryPriority = 1234373118;

class IObjectDrawer : public IBase {
 public:
  virtual void draw(float frameTime) = 0;
  virtual void drawAllObjects() = 0;
  virtual void drawObject(IObject* object) = 0;
  virtual void drawMeshObjects() = 0;
  // As the last draw filled them.
  virtual const ObjectList& getVisibleObjectList(bool nonCollision) = 0;
  virtual void setRenderView(IRenderView* view) = 0;
  virtual IRenderView* getRenderView() = 0;
  virtual void setDrawParameter(IBase* parameter) = 0;
  virtual IBase* getDrawParameter() = 0;
};

class IObjectPriorityCalculator : public IBase {
 public:
  virtual void calculate() = 0;
};

class IGeometryPriority : public IBase {
 public:
  virtual void setPriority(float priority) = 0;
};

class ObjectDrawer final : public RefCounted<IObjectDrawer> {
 public:
  // Takes the current render view.
  ObjectDrawer();

  IBase* queryInterface(InterfaceId iid) override;
  void draw(float frameTime) override;
  void drawAllObjects() override;
  void drawObject(IObject* object) override;
  void drawMeshObjects() override;
  const ObjectList& getVisibleObjectList(bool nonCollision) override {
    return nonCollision ? m_visibleNonCollision : m_visibleCollision;
  }
  void setRenderView(IRenderView* view) override;
  IRenderView* getRenderView() override { return m_view; }
  void setDrawParameter(IBase* parameter) override;
  IBase* getDrawParameter() override { return m_parameter; }

 private:
  ~ObjectDrawer() override;

  using Queue = std::multimap<float, std::pair<IObject*, geom::IGeometry*>>;

  void queue(IObject* object);
  void queueTree(IObject* object);
  void flush();
  void preDrawPass(const ObjectList& list, float frameTime);
  void preDraw(IObject* object, float frameTime);

  Queue m_nearFirst;
  Queue m_farFirst;
  IRenderView* m_view = nullptr;
  IBase* m_parameter = nullptr;
  ObjectList m_visibleCollision;
  ObjectList m_visibleNonCollision;
};

class ObjectPriorityCalculator final : public RefCounted<IObjectPriorityCalculator> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  // Asks for the geometry priority interface, which no geometry answers yet.
  void calculate() override;
};

}  // namespace orka::tes2::world
