#pragma once
// The name tags' view of the running game: the player manager's players (as
// the game's players), the object manager's aim ray checked against the
// terrain, and the menu's buddy list and chosen kit.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/NameTagDrawer.h"

namespace orka::tes2::world {
class IPlayer;
}

namespace orka::ks {

class IKsMenu;

class WorldNameTags final : public INameTagWorld {
 public:
  WorldNameTags();
  ~WorldNameTags();
  WorldNameTags(const WorldNameTags&) = delete;
  WorldNameTags& operator=(const WorldNameTags&) = delete;

  bool hasPlayers() override;
  INameTagPlayer* localPlayer() override;
  const std::vector<INameTagPlayer*>& players() override;
  tes2::IRenderView* localView() override;
  void aimedPlayers(const tes2::Vec3& start, const tes2::Vec3& segment, std::vector<INameTagPlayer*>& out) override;
  void controlObjectLabels(std::vector<std::pair<INameTagPlayer*, tes2::Vec3>>& out) override;
  bool isBuddy(const std::string& name) override;
  int32_t chosenKit() override;

  // The player's render view (the game keeps the views) and the menu; unset: none.
  std::function<tes2::IRenderView*(tes2::world::IPlayer*)> playerRenderView;
  std::function<IKsMenu*()> menu;

  class Tag;

 private:
  Tag* tagOf(tes2::world::IPlayer* player);

  // A player's fading values live here as long as he is in the list.
  std::map<tes2::world::IPlayer*, std::unique_ptr<Tag>> m_tags;
  std::vector<INameTagPlayer*> m_list;
};

class Setup;
// The application's drawer: its two distances, the game's players through the
// display's player views and the application's menu.
std::unique_ptr<NameTagDrawer> createGameNameTagDrawer(Setup& application);

}  // namespace orka::ks
