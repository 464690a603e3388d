#include "ai/bot/world/AITemplateRegistries.h"

#include <new>
#include <vector>

#include "ai/bot/core/CheckAllocation.h"
#include "engine/core/Debug.h"

namespace orka::ks::ai {

namespace {

void logError(const std::string& text) { ORKA_LOG_AT(tes2::DTError, "", 0, "") << text; }

int32_t s_liveAIObjects = 0;

struct KeptEntries {
  std::vector<AITemplate*> templates;
  std::vector<AITemplatePlugIn*> plugIns;
  std::vector<AIWeaponTemplate*> weapons;
};

KeptEntries& kept() {
  static KeptEntries* entries = new KeptEntries();  // lives until the process ends
  return *entries;
}

void freeKept() {
  KeptEntries gone;
  std::swap(gone, kept());
  // Templates first: each gives up its references to its plug-ins.
  for (AITemplate* object : gone.templates) delete object;
  for (AITemplatePlugIn* object : gone.plugIns) object->release();
  for (AIWeaponTemplate* object : gone.weapons) delete object;
}

template <class T>
void keepOr(std::vector<T*>& list, T* object, void (*dispose)(T*)) {
  if (!object) return;
  if (s_liveAIObjects > 0)
    list.push_back(object);
  else
    dispose(object);
}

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
  insert(name, checkAllocation(new (std::nothrow) AITemplate(name)));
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

void aiObjectMade() { ++s_liveAIObjects; }

void aiObjectGone() {
  if (s_liveAIObjects > 0 && --s_liveAIObjects == 0) freeKept();
}

int32_t liveAIObjectCount() { return s_liveAIObjects; }

size_t keptTemplateCount() { return kept().templates.size() + kept().plugIns.size() + kept().weapons.size(); }

bool AITemplateRegistry::clear() {
  clearEntries([](AITemplate* object) { keepOr<AITemplate>(kept().templates, object, [](AITemplate* t) { delete t; }); });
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
  clearEntries([](AITemplatePlugIn* object) {
    keepOr<AITemplatePlugIn>(kept().plugIns, object, [](AITemplatePlugIn* p) { p->release(); });
  });
  return true;
}

std::string AIWeaponTemplateRegistry::create(const std::string& name) {
  if (contains(name)) {
    m_active = nullptr;
    return "Error: Template '" + name + "' already exists";
  }
  insert(name, checkAllocation(new (std::nothrow) AIWeaponTemplate(m_valueCount)));
  return "WeaponTemplate '" + name + "' successfully created";
}

bool AIWeaponTemplateRegistry::clear() {
  clearEntries([](AIWeaponTemplate* object) {
    keepOr<AIWeaponTemplate>(kept().weapons, object, [](AIWeaponTemplate* w) { delete w; });
  });
  return true;
}

}  // namespace orka::ks::ai
