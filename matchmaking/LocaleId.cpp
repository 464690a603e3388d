// The system's default locale identifier, as the host's basic answer reports it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "matchmaking/MatchmakingManager.h"

namespace orka::matchmaking {

namespace {
struct LocaleName {
  const char* name;
  int32_t id;
};
constexpr LocaleName c_locales[] = {
    {"en_US", 1033}, {"en_GB", 2057}, {"de_DE", 1031}, {"fr_FR", 1036}, {"es_ES", 3082}, {"it_IT", 1040},
    {"nl_NL", 1043}, {"pl_PL", 1045}, {"pt_BR", 1046}, {"pt_PT", 2070}, {"ru_RU", 1049}, {"sv_SE", 1053},
    {"da_DK", 1030}, {"fi_FI", 1035}, {"nb_NO", 1044}, {"cs_CZ", 1029}, {"hu_HU", 1038}, {"tr_TR", 1055},
    {"ja_JP", 1041}, {"ko_KR", 1042}, {"zh_CN", 2052}, {"zh_TW", 1028},
};
constexpr int32_t c_defaultLocale = 1033;
}  // namespace

int32_t defaultLocaleId() {
  const char* lang = std::getenv("LANG");
  if (!lang) return c_defaultLocale;
  // "de_DE.UTF-8" and "de_DE@euro" name de_DE.
  std::string name(lang, std::strcspn(lang, ".@"));
  for (const LocaleName& locale : c_locales)
    if (name == locale.name) return locale.id;
  return c_defaultLocale;
}

}  // namespace orka::matchmaking
