#include "ai/bot/world/AITemplateRegistries.h"

#include <new>

#include "ai/bot/core/CheckAllocation.h"
#include "engine/core/Debug.h"

namespace orka::ks::ai {

namespace {

void logError(const std::string& text) { ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << text; }

template <class Kind>
AITemplatePlugIn* makePlugIn() {
  return checkAllocation(new (std::nothrow) Kind());
}

// Null for an unknown kind name; the flag tells the two failures apart.
AITemplatePlugIn* createPlugIn(const std::string& kindName, bool& known) {
  known = true;
  if (kindName == "Cover") return makePlugIn<AICoverPlugIn>();
  if (kindName == "Physical") return makePlugIn<AIPhysicalPlugIn>();
  if (kindName == "Mobile") return makePlugIn<AIMobilePlugIn>();
  if (kindName == "Unit") return makePlugIn<AIUnitPlugIn>();
  if (kindName == "Armament") return makePlugIn<AIArmamentPlugIn>();
  if (kindName == "ControlInfo") return makePlugIn<AIControlInfoPlugIn>();
  if (kindName == "ControlInfo3d") return makePlugIn<AIControlInfo3dPlugIn>();
  known = false;
  return nullptr;
}

}  // namespace

std::string AITemplateRegistry::create(const std::string& name) {
  if (contains(name)) {
    logError("Template '" + name + "' already exists");
    m_active = nullptr;
    return "Error: Template '" + name + "' already exists";
  }
  AITemplate* made = checkAllocation(new (std::nothrow) AITemplate(name));
  if (made) made->setRegistered();
  insert(name, made);
  return "AITemplate '" + name + "' successfully created";
}

std::string AITemplateRegistry::addPlugIn(const std::string& plugInName) {
  if (!m_active) return "Error: No active template";
  AITemplatePlugInRegistry* plugIns = AITemplatePlugInRegistry::instance();
  AITemplatePlugIn* plugIn = plugIns ? plugIns->find(plugInName) : nullptr;
  if (!plugIn) return "AITemplatePlugIn '" + plugInName + "' doesn't exist";
  // The template could not be allocated: nothing can receive the plug-in.
  if (!m_active->object) return "Error: Template '" + m_active->name + "' could not be created";
  m_active->object->addPlugIn(plugIn);
  return "Successfully added plugin " + plugInName;
}

bool AITemplateRegistry::clear() {
  // A template an AI object of the level still holds goes with its last holder.
  clearEntries([](AITemplate* object) { object->giveUp(); });
  return true;
}

std::string AITemplatePlugInRegistry::create(const std::string& kindName, const std::string& name) {
  if (contains(name)) {
    logError("TemplatePlugIn '" + name + "' already exists");
    m_active = nullptr;
    return "Error: TemplatePlugIn '" + name + "' already exists";
  }
  bool known = false;
  AITemplatePlugIn* plugIn = createPlugIn(kindName, known);
  if (!known) {
    m_active = nullptr;
    return "TemplatePlugIn type '" + kindName + "' doesn't exist";
  }
  insert(name, plugIn);
  return "AITemplatePlugIn '" + name + "' successfully created";
}

bool AITemplatePlugInRegistry::clear() {
  clearEntries([](AITemplatePlugIn* object) { object->release(); });
  return true;
}

std::string AIWeaponTemplateRegistry::create(const std::string& name) {
  if (contains(name)) {
    m_active = nullptr;
    return "Error: Template '" + name + "' already exists";
  }
  AIWeaponTemplate* made = checkAllocation(new (std::nothrow) AIWeaponTemplate(m_valueCount));
  if (made) made->setRegistered();
  insert(name, made);
  return "WeaponTemplate '" + name + "' successfully created";
}

bool AIWeaponTemplateRegistry::clear() {
  clearEntries([](AIWeaponTemplate* object) { object->giveUp(); });
  return true;
}

}  // namespace orka::ks::ai
