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
  // Destroys every template, which gives up its plug-ins; one that AI
  // objects still hold goes with the last of them.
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
