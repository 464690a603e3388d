#pragma once
// The AI's kit templates by name and by kit type; a single instance reached
// through its global from AI.reset to AI.kill.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/AISingleInstance.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/TemplateRegistry.h"

namespace orka::ks::ai {

class AIKitTemplateRegistry final : public AISingleInstance<AIKitTemplateRegistry> {
 public:
  static constexpr int c_kitTypeCount = 6;  // KTScout..KTRocketPack; KTNoKit has no slot

  AIKitTemplateRegistry() : AISingleInstance<AIKitTemplateRegistry>(this) {}
  virtual ~AIKitTemplateRegistry() = default;

  // Kit types outside 0..5 are refused and change nothing.
  std::string create(const std::string& name, int kitType);
  void setActive(const std::string& name);
  std::string getActiveName() const;
  AIKitTemplate* getActiveTemplate() const;
  AIKitTemplate* find(const std::string& name) const;
  // The template created last for the kit type; none outside 0..5.
  AIKitTemplate* getByKitType(int kitType) const;
  void collectSourceScripts(std::vector<std::string>& list) const { m_sourceScripts.collect(list); }
  virtual bool clear();

 private:
  using Entries = std::map<std::string, std::unique_ptr<AIKitTemplate>>;

  Entries m_entries;
  Entries::iterator m_active = m_entries.end();
  std::array<AIKitTemplate*, c_kitTypeCount> m_byKitType{};
  TemplateSourceScripts m_sourceScripts;
};

}  // namespace orka::ks::ai
