#pragma once
// What the world object code uses of object templates and their manager; the
// template kinds themselves live with the template code.
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"
#include "engine/world/ObjectFlags.h"

namespace orka::tes2::world {

class IObject;

class IObjectTemplate : public IBase {
 public:
  virtual ClassId getClassId() = 0;
  virtual void setName(const std::string& name) = 0;
  virtual const std::string& getName() = 0;
  virtual uint32_t getFlags() = 0;
  // flags = (flags | set) & ~clear
  virtual void setFlags(uint32_t set, uint32_t clear) = 0;
  // A new object (one reference for the caller), or null.
  virtual IObject* createObject() = 0;
  virtual float getCullRadiusScale() = 0;

  // The rest of the template table; the bodies here serve stand-ins that
  // only need the part above.
  virtual void setId(int32_t) {}
  virtual int32_t getId() { return 0; }
  // The template itself when the family id is its class or one of its bases.
  virtual IObjectTemplate* queryTemplateInterface(uint32_t) { return nullptr; }
  virtual void setComponentTemplate(uint32_t, IBase*) {}
  virtual IBase* getComponentTemplate(uint32_t, InterfaceId) { return nullptr; }
  virtual void precache() {}
  virtual void setCullRadiusScale(float) {}
  virtual void setNetworkableInfo(const std::string&) {}
  virtual const std::string& getNetworkableInfo() {
    static const std::string none;
    return none;
  }
  virtual void setGeometry(const std::string&) {}
};

// Effect bundle templates (class 38004) carry the largest visible distance of their effects.
constexpr InterfaceId IID_IEffectBundleTemplate = 38004;
class IEffectBundleTemplate : public IBase {
 public:
  virtual float getVisibleDistance() = 0;
  // Whether the bundle's effects belong to contacts with the material.
  virtual bool worksOnMaterial(int32_t) { return false; }
};

constexpr InterfaceId IID_IObjectTemplateManager = 50030;
constexpr ClassId CLSID_ObjectTemplateManager = 50031;

class IObjectTemplateManager : public IBase {
 public:
  // A new template of the kind's short type name, made active; null when the
  // name is taken or the type unknown. The manager keeps the reference.
  virtual IObjectTemplate* createTemplateOfType(const std::string& type, const std::string& name) = 0;
  // The template of that name (any case), or null.
  virtual IObjectTemplate* findTemplate(const std::string& name) = 0;

  // The rest of the manager's table; the bodies serve stand-ins.
  virtual void registerTemplateType(ClassId, const std::string&) {}
  virtual void listTemplateTypeNames(std::vector<std::pair<ClassId, std::string>>&) {}
  virtual std::string getTemplateTypeName(ClassId) { return "UnknownTemplateClass"; }
  virtual ClassId getTemplateClassId(const std::string&) { return 0; }
  virtual IObjectTemplate* getTemplateById(int32_t) { return nullptr; }
  virtual void deleteAllTemplates() {}
  virtual void removeTemplate(IObjectTemplate*) {}
  virtual IObjectTemplate* getActiveTemplate() { return nullptr; }
  virtual void setActiveTemplate(IObjectTemplate*) {}
  virtual IObjectTemplate* createTemplate(ClassId, const std::string&) { return nullptr; }
  virtual std::string getTemplateSourceFile(const std::string&) { return {}; }
  virtual const std::list<IObjectTemplate*>& getTemplateList() {
    static const std::list<IObjectTemplate*> none;
    return none;
  }
};

// The "ObjectTemplateManager" singleton; null until the registry creates it.
extern Hook<IObjectTemplateManager*> g_objectTemplateManager;

}  // namespace orka::tes2::world
