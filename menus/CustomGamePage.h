#pragma once
// The page "CustomGame": the installed mods with their icon, title and
// version, the selected mod's information text and web address, a visit of
// that address (which ends the program) and the switch into a mod by
// restarting the program in it. Main thread only.
#include <cstdint>
#include <string>

#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"

namespace orka::glyx {
class KsListBoxData;
class StringData;
class WstringData;
}  // namespace orka::glyx

namespace orka::menus {

class IMenuModList;

struct CustomGameLinks {
  // The restart into a mod.
  IMenuApplication* application = nullptr;
  // The menu's "Exit" after a visit.
  IOptionsMenu* menu = nullptr;
  IMenuModList* mods = nullptr;
  OptionsTexts texts;
};

class CustomGamePage final : public ICustomGamePage {
 public:
  static constexpr const char* c_path = "CustomGame";
  static constexpr const char* c_restartOptions = "+goToInterface 8";
  // Cells of a mod's row; column 3 stays empty.
  static constexpr int32_t c_iconColumn = 0, c_titleColumn = 1, c_versionColumn = 2, c_keyColumn = 4;

  explicit CustomGamePage(const CustomGameLinks& links = {}) : m_links(links) {}

  void setLinks(const CustomGameLinks& links) { m_links = links; }

  bool registerData() override;
  bool registerFunctions() override;

  // The menu host opens interface 8.
  void open() override { initCustomGame(); }

  // ---- GUI functions ----
  bool initCustomGame();
  bool selectCustomGame();
  bool activateCustomGame();
  // The menu's exit follows whether a page was opened or not.
  bool visitWebPage();
  bool scrollUpCustomGameList();
  bool scrollDownCustomGameList();

  glyx::KsListBoxData* getModList() const { return modList; }
  const std::u16string& getInfoText() const { return infoText; }
  const std::string& getUrl() const { return url; }

 private:
  void showMod(const std::string& info, const std::string& address);

  CustomGameLinks m_links;
  std::u16string infoText;
  glyx::WstringData* infoData = nullptr;
  std::string url;
  glyx::StringData* urlData = nullptr;
  glyx::KsListBoxData* modList = nullptr;
};

}  // namespace orka::menus
