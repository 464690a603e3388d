#pragma once
// The radio page's view of the running program: the local player and what he
// controls, the level's control points, the game that carries the messages,
// the lexicon and the controls page's key names. Main thread only.
#include <string>
#include <vector>

#include "menus/RadioPage.h"

namespace orka::ks {

class SetupRadioPageHost final : public IRadioPageHost {
 public:
  bool isLoadingTextShown() override;
  bool hasLocalPlayer() override;
  bool isLocalPlayerAlive() override;
  int32_t getLocalPlayerId() override;
  bool isLocalPlayerOnFoot() override;
  int32_t getControlledVehicleCategory() override;
  bool getControlledPosition(tes2::Vec3& position) override;
  std::vector<tes2::world::IObject*> getControlPoints() override;
  bool isUnableToChangeTeam(tes2::world::IObject* controlPoint) override;
  std::string getControlPointName(tes2::world::IObject* controlPoint) override;
  bool getPosition(tes2::world::IObject* object, tes2::Vec3& position) override;
  GameRole getGameRole() override;
  void sendFromClient(int32_t message, bool radio) override;
  void sendFromServer(int32_t playerId, int32_t message, bool radio) override;
  std::u16string lookupWide(const std::string& key) override;
  std::u16string getInputKeyName(int32_t input) override;
};

}  // namespace orka::ks
