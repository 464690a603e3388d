#pragma once
// LOD objects: a bundle whose template entries are its levels of detail. The
// levels live in a list of their own; getFirstChild gives only the level the
// selector chooses at the moment of the call, while destroy, flags, the root
// cache and input ids work on every level.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/ModuleBase.h"
#include "engine/world/Bundle.h"
#include "engine/world/BundleTemplate.h"
#include "engine/world/ILodObject.h"

namespace orka::tes2::world {

constexpr InterfaceId IID_ILodObjectTemplate = 50401;
constexpr ClassId CLSID_LodObject = 38054;

class ILodObjectTemplate : public IBase {
 public:
  virtual void setLodSelectorName(const std::string& name) = 0;
  virtual const std::string& getLodSelectorName() = 0;
  virtual int32_t getChildCount() = 0;
};

class LodObjectTemplate final : public BundleTemplate, public ILodObjectTemplate {
 public:
  uint32_t addRef() override { return ObjectTemplate::addRef(); }
  uint32_t release() override { return ObjectTemplate::release(); }
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_LodObjectTemplate; }
  IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  IObject* createObject() override;
  // The levels are made by createObject, once the object's own addChild is in place.
  void addBundleChilds(IObject*) override {}
  bool writeScript(io::IBasicStream* out) override;

  void setLodSelectorName(const std::string& name) override { m_selectorName = name; }
  const std::string& getLodSelectorName() override { return m_selectorName; }
  int32_t getChildCount() override { return BundleTemplate::getChildCount(); }

 private:
  ~LodObjectTemplate() override = default;

  std::string m_selectorName;
};

class LodObjectImpl : public BundleImpl, public ILodObject {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  void destroy() override;
  IObject* getFirstChild() override;
  void addChild(IObject* child) override;
  void removeChild(IObject* child) override;
  void clearRootParentCache() override;
  void setInputId(uint8_t id) override;
  void setFlagsOnChildren(uint32_t set, uint32_t clear) override;

  ILodSelector* getLodSelector() override { return m_selector; }
  const std::vector<IObject*>& getLodChildren() override { return m_levels; }
  void initFromTemplate(IObjectTemplate* source) override;
  bool setLodSelector(const std::string& name) override;

 protected:
  explicit LodObjectImpl(IObjectTemplate* objectTemplate);
  ~LodObjectImpl() override;

 private:
  void markOwnResponseDirty();

  std::vector<IObject*> m_levels;
  ILodSelector* m_selector = nullptr;
};

using LodObject = ObjectShell<LodObjectImpl, CLSID_LodObject>;

// The LOD module: the LOD object template, the selector templates and their
// manager, the "LodSelectorTemplateManager" singleton, the selector pool and
// the LodSelectorTemplate, Renderer.lodObjectDistanceLodFactor and
// ObjectTemplate.lodSelector commands.
class LodModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  void getSingletonList(std::vector<SingletonEntry>& list) override;
  bool init() override;
  bool shutdown() override;
};

IModule* createLodModule();
ConsoleCommandList& lodCommandList();

}  // namespace orka::tes2::world
