#pragma once
// world::IObject: everything that exists in a level. Objects live on the main
// thread; the creator holds the first reference, the managers plain pointers.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/Mat4.h"
#include "engine/world/ObjectFlags.h"

namespace orka::tes2::io {
class InputState;
}

namespace orka::tes2::world {

class IObjectTemplate;

// The translation y of a previous transform that was never recorded.
constexpr float c_noPreviousTransformY = 474711.0f;

// What the collision pass hands an object about a contact.
struct ObjectContact {
  float speed = 0.0f;
  Vec3 velocity;
  Vec3 relativePosition;
  Vec3 normal;
  int32_t material = 0;
  int32_t otherMaterial = 0;
};

class IObject : public IBase {
 public:
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual void destroy() = 0;
  virtual bool isStopped() = 0;
  // Always true. Null clears the slot or entry.
  virtual bool setComponent(uint32_t componentId, IBase* component) = 0;
  // The component seen through the interface, or null. No reference added.
  virtual IBase* getComponent(uint32_t componentId, InterfaceId iid) = 0;
  virtual void setFlags(uint32_t set, uint32_t clear) = 0;
  virtual const std::string& getName() = 0;
  virtual void setName(const std::string& name) = 0;
  virtual Vec3 getPosition() = 0;
  virtual void setPosition(const Vec3& position) = 0;
  virtual const Mat4& getTransform() = 0;
  virtual void setTransform(const Mat4& transform) = 0;
  virtual float getRadius() = 0;
  virtual void preDraw(float frameValue, float cameraDistance) = 0;
  virtual void frameUpdate(float frameTime) = 0;
  virtual void update(float tickTime, uint32_t updateFlags) = 0;
  virtual bool handleCollision(IObject* other, const ObjectContact& contact) = 0;
  virtual void updateGeometryTransform() = 0;
  virtual int32_t getPhysicsFrequency() = 0;
  virtual int32_t getUpdateGroup() = 0;
  virtual void setUpdateGroup(int32_t group) = 0;
  virtual Vec3 getRelativePosition() = 0;
  virtual void setRelativePosition(const Vec3& position) = 0;
  virtual const Mat4& getRelativeTransform() = 0;
  virtual void setRelativeTransform(const Mat4& transform) = 0;
  virtual IObject* getFirstChild() = 0;
  virtual void addChild(IObject* child) = 0;
  virtual void removeChild(IObject* child) = 0;
  virtual void addSibling(IObject* sibling) = 0;
  virtual void removeSibling(IObject* sibling) = 0;
  virtual void setParent(IObject* parent) = 0;
  virtual void clearRootParentCache() = 0;
  virtual void handleInput(const io::InputState* input, float a, float b) = 0;
  virtual void handleEvent(int32_t event, intptr_t value) = 0;
  virtual uint8_t getInputId() = 0;
  virtual void setInputId(uint8_t id) = 0;
  virtual int8_t getTemplateChildIndex() = 0;
  virtual void setTemplateChildIndex(uint8_t index) = 0;

  // The word of the flag, id and chain fields every user of an object reads.
  virtual uint32_t getFlags() = 0;
  virtual int32_t getId() = 0;
  virtual IObjectTemplate* getTemplate() = 0;
  virtual IObject* getParent() = 0;
  virtual IObject* getNextSibling() = 0;
  // The grid's entry for the object (null while it is filed nowhere).
  virtual void* getCullerHandle() = 0;
  virtual void setCullerHandle(void* handle) = 0;
  // The root parent cache; null for objects that keep none.
  virtual IObject* getRootParentCache() = 0;
  virtual void setRootParentCache(IObject* root) = 0;

  // The team the object belongs to (0 for none), set by object spawners.
  virtual uint8_t getTeamByte() { return 0; }
  virtual void setTeamByte(uint8_t) {}

  // The transform (relative for a child) before this frame's fixed steps, kept
  // for drawing between steps; translation y 474711 while none was recorded.
  // Objects that keep none answer that mark. Defined here so that the
  // interface has no key function: libraries that do not link the world
  // (sound) call objects through it.
  virtual const Mat4& getPreviousTransform() {
    static const Mat4 none = [] {
      Mat4 m;
      m.at(3, 1) = c_noPreviousTransformY;
      return m;
    }();
    return none;
  }
  virtual void setPreviousTransform(const Mat4&) {}

  virtual void releaseAfterDestroy() = 0;
  virtual ClassId getClassId() = 0;

 protected:
  ~IObject() override = default;
};

// The interface effect components answer to learn their owner.
class IComponentOwner : public IBase {
 public:
  virtual void setOwner(IObject* owner) = 0;
};

}  // namespace orka::tes2::world
