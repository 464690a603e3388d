#pragma once
// The registries of AI templates, their plug-ins and weapon templates that the
// level's AI scripts fill by name. Each is a single instance reached through
// its global from AI.reset to AI.kill.
#include <cstdint>
#include <string>

#include "ai/bot/core/AISingleInstance.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/TemplateRegistry.h"

namespace orka::ks::ai {

// The level's objects and their AI objects outlive an AI.reset or AI.kill in
// the middle of a level, and each AI object reads its template, the
// template's plug-ins and its weapon's template for as long as it lives. So
// while AI objects live, a registry that is emptied keeps what it held in a
// store that frees it when the last AI object goes. Main thread only.
void aiObjectMade();
void aiObjectGone();
int32_t liveAIObjectCount();
// Templates, plug-ins and weapon templates kept for live AI objects.
size_t keptTemplateCount();

class AITemplateRegistry final : public TemplateRegistry<AITemplate>,
                                 public AISingleInstance<AITemplateRegistry> {
 public:
  AITemplateRegistry() : AISingleInstance<AITemplateRegistry>(this) {}
  ~AITemplateRegistry() override { clear(); }

  // Answers the console text; a duplicate name leaves no entry active.
  std::string create(const std::string& name);
  // Hands the named plug-in to the active template.
  std::string addPlugIn(const std::string& plugInName);
  AITemplate* find(const std::string& name) const { return findObject(name); }
  // Destroys every template, which gives up its plug-ins.
  bool clear() override;
};

class AITemplatePlugInRegistry final : public TemplateRegistry<AITemplatePlugIn>,
                                       public AISingleInstance<AITemplatePlugInRegistry> {
 public:
  AITemplatePlugInRegistry() : AISingleInstance<AITemplatePlugInRegistry>(this) {}
  ~AITemplatePlugInRegistry() override { clear(); }

  // kindName is one of "Cover", "Physical", "Mobile", "Unit", "Armament",
  // "ControlInfo", "ControlInfo3d" (exact).
  std::string create(const std::string& kindName, const std::string& name);
  AITemplatePlugIn* find(const std::string& name) const { return findObject(name); }
  // Drops the registry's reference to each plug-in; templates keep theirs.
  bool clear() override;
};

class AIWeaponTemplateRegistry final : public TemplateRegistry<AIWeaponTemplate>,
                                       public AISingleInstance<AIWeaponTemplateRegistry> {
 public:
  // Every weapon template created keeps valueCount values.
  explicit AIWeaponTemplateRegistry(int32_t valueCount)
      : AISingleInstance<AIWeaponTemplateRegistry>(this), m_valueCount(valueCount) {}
  ~AIWeaponTemplateRegistry() override { clear(); }

  std::string create(const std::string& name);
  AIWeaponTemplate* find(const std::string& name) const { return findObject(name); }
  int32_t getValueCount() const { return m_valueCount; }
  bool clear() override;

 private:
  int32_t m_valueCount;
};

}  // namespace orka::ks::ai
