#pragma once
// The game root with the side-specific operations stubbed: what a server or
// client adds is not under test here.
#include <string>

#include "game/root/Game.h"

namespace orka::ks::test {

class TestGame final : public Game {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::world::IID_IGame ? static_cast<IGame*>(this) : nullptr;
  }
  const std::string& getGameLevelPath() override { return levelPath; }
  void changePlayerName(int32_t, const std::string&) override {}
  void setTeam(int32_t, int32_t) override {}
  std::string getSavePath() override { return {}; }
  void createExplosion(const Vec3&, float, int32_t, float, int32_t, int32_t, int32_t, int32_t, float, IObject*, float,
                       bool, int32_t) override {}

  std::string levelPath;
};

}  // namespace orka::ks::test
