#pragma once
// LOD selector templates: named sets of distances or comparisons from which
// each LOD object gets a selector of its own, and the manager that keeps them
// by name (any case). Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/RefCounted.h"
#include "engine/core/StringUtil.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/world/ILodObject.h"

namespace orka::tes2::world {

constexpr InterfaceId IID_ILodSelectorTemplate = 50403;
constexpr InterfaceId IID_ILodSelectorTemplateManager = 50404;
constexpr InterfaceId IID_IDistanceSelectorTemplate = 50405;
constexpr InterfaceId IID_ILodSelectorPath = 50407;
constexpr InterfaceId IID_ICompareSelectorTemplate = 50408;
constexpr InterfaceId IID_IDistCompareSelectorTemplate = 50409;
constexpr InterfaceId IID_IDistCompareSelector2Template = 50410;

constexpr ClassId CLSID_LodObjectTemplateManager = 38056;
constexpr ClassId CLSID_DistanceLodSelector = 38057;
constexpr ClassId CLSID_DistanceSelectorTemplate = 38058;
constexpr ClassId CLSID_CompareLodSelector = 38059;
constexpr ClassId CLSID_CompareSelectorTemplate = 38060;
constexpr ClassId CLSID_DistCompareSelectorTemplate = 38061;
constexpr ClassId CLSID_DistCompareSelector2Template = 38064;
constexpr ClassId CLSID_DistCompareLodSelector2 = 38066;

constexpr char c_lodSelectorClassPrefix[] = "orka.tes2.world.LodSelectorTemplate.";

class ILodSelectorTemplate : public IBase {
 public:
  virtual ClassId getClassId() = 0;
  virtual void setName(const std::string& name) = 0;
  virtual const std::string& getName() = 0;
  // A new selector (one reference for the caller), or null.
  virtual ILodSelector* createSelector() = 0;
  virtual void setPath(const std::string& path) = 0;
  virtual const std::string& getPath() = 0;
};

class IDistanceSelectorTemplate : public ILodSelectorTemplate {
 public:
  virtual void addLodDistance(float distance) = 0;
  // 0 outside the list.
  virtual float getLodDistance(int32_t index) = 0;
  virtual int32_t getLodLevelCount() = 0;
};

class ICompareSelectorTemplate : public ILodSelectorTemplate {
 public:
  virtual void addLodComparison(float comparison) = 0;
  virtual float getLodComparison(int32_t index) = 0;
  virtual int32_t getLodLevelCount() = 0;
};

class IDistCompareSelectorTemplate : public ILodSelectorTemplate {
 public:
  virtual void addLodComparison(float comparison) = 0;
  // Replaces the cut-off distance (a squared distance).
  virtual void addLodDistance(float cutOff) = 0;
  virtual float getLodComparison(int32_t index) = 0;
  virtual int32_t getLodLevelCount() = 0;
  virtual float getCutOffDistance() = 0;
};

class IDistCompareSelector2Template : public ILodSelectorTemplate {
 public:
  // Replaces the comparison value, which only the writer reads.
  virtual void addLodComparison(float comparison) = 0;
  virtual void addLodDistance(float distance) = 0;
  virtual float getLodDistance(int32_t index) = 0;
  virtual int32_t getLodLevelCount() = 0;
  virtual void setHasDestroyedLod(bool on) = 0;
  virtual bool hasDestroyedLod() = 0;
};

class ILodSelectorTemplateManager : public IBase {
 public:
  virtual void addTemplate(ILodSelectorTemplate* selectorTemplate, const std::string& name) = 0;
  // Null (and no active template) when the name is taken or the class makes no template.
  virtual ILodSelectorTemplate* createTemplate(ClassId classId, const std::string& name) = 0;
  // A stored template, else a new one when the name is a kind name; no reference added.
  virtual ILodSelectorTemplate* findTemplate(const std::string& name) = 0;
  virtual void setActiveTemplate(ILodSelectorTemplate* selectorTemplate) = 0;
  virtual ILodSelectorTemplate* getActiveTemplate() = 0;
  virtual void deleteAll() = 0;
};

// The "LodSelectorTemplateManager" singleton; null until the registry creates it.
extern Hook<ILodSelectorTemplateManager*> g_lodSelectorTemplateManager;

class LodObjectTemplateManager final : public RefCounted<ILodSelectorTemplateManager, IScriptWriter> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  void addTemplate(ILodSelectorTemplate* selectorTemplate, const std::string& name) override;
  ILodSelectorTemplate* createTemplate(ClassId classId, const std::string& name) override;
  ILodSelectorTemplate* findTemplate(const std::string& name) override;
  void setActiveTemplate(ILodSelectorTemplate* selectorTemplate) override;
  ILodSelectorTemplate* getActiveTemplate() override { return m_active; }
  void deleteAll() override;
  // Every template in name order, each after its banner.
  bool writeScript(io::IBasicStream* out) override;

 private:
  ~LodObjectTemplateManager() override;

  std::map<std::string, ILodSelectorTemplate*, NoCaseLess> m_templates;
  ILodSelectorTemplate* m_active = nullptr;
};

// The selector template classes with their factories, for the LOD module.
IBase* createLodSelectorTemplateClass(ClassId classId, InterfaceId iid);

// Hands the selector pool back once no selector holds a block of it.
bool createLodSelectorPool();

}  // namespace orka::tes2::world
