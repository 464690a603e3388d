#pragma once
// The engine's base world objects: Object (no children), CompositeObject
// (children, relative transforms) and PlayerObject (input and template child
// indexes; the base of every object made from a template). Each class is a
// reference-counting shell around its implementation class. Objects come from
// the world object pool and register with the object manager on construction.
#include <cstddef>
#include <map>
#include <string>

#include "engine/core/Vec.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/world/IObject.h"

namespace orka::tes2::geom {
class IGeometry;
}

namespace orka::tes2::world {

class ObjectImpl : public IObject {
 public:
  // From the object pool; null ("mem err" logged) while the pool does not exist.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  IBase* queryInterface(InterfaceId iid) override;
  void start() override;
  void stop() override;
  void destroy() override;
  bool isStopped() override { return m_stopped != 0; }
  bool setComponent(uint32_t componentId, IBase* component) override;
  IBase* getComponent(uint32_t componentId, InterfaceId iid) override;
  void setFlags(uint32_t set, uint32_t clear) override;
  const std::string& getName() override { return m_name; }
  void setName(const std::string& name) override;
  Vec3 getPosition() override { return m_transform.row(3); }
  void setPosition(const Vec3& position) override;
  const Mat4& getTransform() override { return m_transform; }
  void setTransform(const Mat4& transform) override;
  float getRadius() override;
  void preDraw(float, float) override {}
  void frameUpdate(float) override {}
  void update(float, uint32_t) override {}
  bool handleCollision(IObject*, const ObjectContact&) override { return true; }
  void updateGeometryTransform() override;
  int32_t getPhysicsFrequency() override { return m_physicsFrequency; }
  int32_t getUpdateGroup() override { return m_updateGroup; }
  void setUpdateGroup(int32_t group) override { m_updateGroup = group; }
  Vec3 getRelativePosition() override { return {}; }
  void setRelativePosition(const Vec3&) override {}
  const Mat4& getRelativeTransform() override { return Mat4::identity(); }
  void setRelativeTransform(const Mat4&) override {}
  IObject* getFirstChild() override { return nullptr; }
  void addChild(IObject* child) override;
  void removeChild(IObject* child) override;
  void addSibling(IObject* sibling) override;
  void removeSibling(IObject* sibling) override;
  void setParent(IObject* parent) override;
  void clearRootParentCache() override {}
  void handleInput(const io::InputState*, float, float) override {}
  void handleEvent(int32_t, intptr_t) override {}
  uint8_t getInputId() override { return 0; }
  void setInputId(uint8_t) override {}
  int8_t getTemplateChildIndex() override { return 0; }
  void setTemplateChildIndex(uint8_t) override {}

  uint32_t getFlags() override { return m_flags; }
  int32_t getId() override { return m_id; }
  IObjectTemplate* getTemplate() override { return m_template; }
  IObject* getParent() override { return m_parent; }
  IObject* getNextSibling() override { return m_nextSibling; }
  void* getCullerHandle() override { return m_cullerHandle; }
  void setCullerHandle(void* handle) override { m_cullerHandle = handle; }
  IObject* getRootParentCache() override { return nullptr; }
  void setRootParentCache(IObject*) override {}

  // The implementation has no valid body here: the shells drop the creator's reference.
  const Mat4& getPreviousTransform() override { return m_previousTransform; }
  void setPreviousTransform(const Mat4& transform) override { m_previousTransform = transform; }

  void releaseAfterDestroy() override;
  ClassId getClassId() override { return CLSID_Object; }

  geom::IGeometry* getGeometry() const;

 protected:
  explicit ObjectImpl(IObjectTemplate* objectTemplate = nullptr);
  ~ObjectImpl() override;

  // What the last release runs while the object is still whole: leaves the
  // manager's lists and drops the components.
  void teardown();
  // The flag logic of a plain object; composite objects run it as their first stage.
  void applyFirstStage(uint32_t newSet, uint32_t newClear);
  // The script writer part (923378943): the Object lines that re-create the object.
  virtual IBase* getScriptWriterPart() { return &m_scriptWriter; }
  bool writeObjectScript(io::IBasicStream* out);
  virtual bool hasPhysicsSlot() const { return false; }

  uint32_t m_flags = c_newObjectFlags;
  Mat4 m_previousTransform;
  int32_t m_id = 0;
  IObjectTemplate* m_template = nullptr;
  IObject* m_parent = nullptr;
  IObject* m_nextSibling = nullptr;
  IBase* m_aiComponent = nullptr;
  IBase* m_geometry = nullptr;
  IBase* m_physicsNode = nullptr;
  IBase* m_response = nullptr;
  IBase* m_networkable = nullptr;
  // Kept out of the map: every part's tick and the spawners' wreck checks ask
  // for it. Set as the map's components are: the first one stays.
  IBase* m_armor = nullptr;
  void* m_cullerHandle = nullptr;
  Mat4 m_transform;
  float m_radius = 0.01f;
  std::map<uint32_t, IBase*> m_components;
  std::string m_name;
  int32_t m_physicsFrequency = 0;
  int32_t m_updateGroup = 0;
  uint8_t m_stopped = 0;

 private:
  // Counts through the object.
  class ScriptWriterPart final : public IScriptWriter {
   public:
    explicit ScriptWriterPart(ObjectImpl& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    IBase* queryInterface(InterfaceId iid) override { return m_owner.queryInterface(iid); }
    bool writeScript(io::IBasicStream* out) override { return m_owner.writeObjectScript(out); }

   private:
    ObjectImpl& m_owner;
  };
  ScriptWriterPart m_scriptWriter{*this};
};

class CompositeObjectImpl : public ObjectImpl {
 public:
  void stop() override;
  void destroy() override;
  void setFlags(uint32_t set, uint32_t clear) override;
  Vec3 getPosition() override { return getTransform().row(3); }
  void setPosition(const Vec3& position) override;
  const Mat4& getTransform() override;
  void setTransform(const Mat4& transform) override;
  float getRadius() override;
  Vec3 getRelativePosition() override { return getRelativeTransform().row(3); }
  void setRelativePosition(const Vec3& position) override;
  const Mat4& getRelativeTransform() override;
  void setRelativeTransform(const Mat4& transform) override;
  IObject* getFirstChild() override { return m_firstChild; }
  void addChild(IObject* child) override;
  void removeChild(IObject* child) override;
  void addSibling(IObject* sibling) override;
  void removeSibling(IObject* sibling) override;
  void setParent(IObject* parent) override;
  void clearRootParentCache() override;
  IObject* getRootParentCache() override { return m_rootParentCache; }
  void setRootParentCache(IObject* root) override { m_rootParentCache = root; }
  uint8_t getTeamByte() override { return m_teamByte; }
  void setTeamByte(uint8_t team) override { m_teamByte = team; }
  ClassId getClassId() override { return CLSID_CompositeObject; }

  virtual void applyFlags(uint32_t set, uint32_t clear) { setFlags(set, clear); }
  // After a parented object's position or transform was set; nothing here.
  virtual void transformChanged() {}
  virtual void setFlagsOnChildren(uint32_t set, uint32_t clear);

 protected:
  explicit CompositeObjectImpl(IObjectTemplate* objectTemplate = nullptr);
  ~CompositeObjectImpl() override;
  bool hasPhysicsSlot() const override { return true; }

  IObject* m_rootParentCache = nullptr;
  IObject* m_firstChild = nullptr;
  uint8_t m_teamByte = 0;
  Mat4* m_relative;  // the shared identity while the object has no parent
};

class PlayerObjectImpl : public CompositeObjectImpl {
 public:
  void start() override;
  uint8_t getInputId() override { return m_inputId; }
  void setInputId(uint8_t id) override { m_inputId = id; }
  int8_t getTemplateChildIndex() override { return static_cast<int8_t>(m_templateChildIndex); }
  void setTemplateChildIndex(uint8_t index) override { m_templateChildIndex = index; }
  ClassId getClassId() override { return CLSID_PlayerObject; }

  virtual uint8_t getExtraIndex() { return m_extraIndex; }
  virtual void setExtraIndex(uint8_t index) { m_extraIndex = index; }
  // Template-made objects create their networkable here; nothing in this class.
  virtual void createNetworkable() {}
  virtual void reservedOperation() {}

 protected:
  explicit PlayerObjectImpl(IObjectTemplate* objectTemplate = nullptr) : CompositeObjectImpl(objectTemplate) {}

  uint8_t m_inputId = 0xFF;
  uint8_t m_templateChildIndex = 0xFF;
  uint8_t m_extraIndex = 0xFF;
};

// The reference-counting shell: the count, the last release and the class id.
template <class Impl, ClassId Id>
class ObjectShell : public Impl {
 public:
  explicit ObjectShell(IObjectTemplate* objectTemplate = nullptr) : Impl(objectTemplate) {}
  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override {
    int32_t count = --m_refCount;
    if (count == 0) {
      this->teardown();
      delete this;
    }
    return static_cast<uint32_t>(count);
  }
  void releaseAfterDestroy() override { release(); }
  ClassId getClassId() override { return Id; }

 protected:
  ~ObjectShell() override = default;

 private:
  int32_t m_refCount = 1;
};

using Object = ObjectShell<ObjectImpl, CLSID_Object>;
using CompositeObject = ObjectShell<CompositeObjectImpl, CLSID_CompositeObject>;
using PlayerObject = ObjectShell<PlayerObjectImpl, CLSID_PlayerObject>;

// The world object pool (1804-byte blocks) and the matrix pool of relative
// transforms; made by the world object module's init.
bool createWorldObjectPools();
void releaseWorldObjectPools();
bool worldObjectPoolExists();

}  // namespace orka::tes2::world
