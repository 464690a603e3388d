#include "game/score/KillLines.h"

#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::ks {

std::string killTextKey(int32_t weaponTemplateId) {
  using tes2::world::g_objectTemplateManager;
  tes2::world::IObjectTemplate* weapon =
      g_objectTemplateManager ? g_objectTemplateManager->getTemplateById(weaponTemplateId) : nullptr;
  return weapon ? weapon->getName() : std::string("DEFAULT_KILL_TEXT");
}

KillLine composeKillLine(const std::string& killer, const std::string& textKey, const std::string& victim) {
  const tes2::Localization& lexicon = tes2::localization();
  return {tes2::widenCodePage1252(killer) + u" [" + lexicon.lookupWide(textKey) + u"] " +
              tes2::widenCodePage1252(victim),
          killer + " [" + lexicon.lookup(textKey) + "] " + victim};
}

KillLine composeDeathLine(const std::string& name, const std::string& textKey) {
  const tes2::Localization& lexicon = tes2::localization();
  return {tes2::widenCodePage1252(name) + u" " + lexicon.lookupWide(textKey), name + " " + lexicon.lookup(textKey)};
}

}  // namespace orka::ks
