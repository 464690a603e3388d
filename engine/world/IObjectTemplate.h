#pragma once
// What the world object code uses of object templates and their manager; the
// template kinds themselves live with the template code.
#include <cstdint>
#include <string>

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
};

// Effect bundle templates (class 38004) carry the largest visible distance of their effects.
constexpr InterfaceId IID_IEffectBundleTemplate = 38004;
class IEffectBundleTemplate : public IBase {
 public:
  virtual float getVisibleDistance() = 0;
};

constexpr InterfaceId IID_IObjectTemplateManager = 50030;
constexpr ClassId CLSID_ObjectTemplateManager = 50031;

class IObjectTemplateManager : public IBase {
 public:
  // A new template of the kind's short type name, made active; null when the
  // name is taken or the type unknown. The manager keeps the reference.
  virtual IObjectTemplate* createTemplateOfType(const std::string& type, const std::string& name) = 0;
  // The template of that name (any case), or null.
  virtual IObjectTemplate* getTemplate(const std::string& name) = 0;
};

// The "ObjectTemplateManager" singleton; null until the registry creates it.
extern IObjectTemplateManager* g_objectTemplateManager;

}  // namespace orka::tes2::world
