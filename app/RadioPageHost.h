#pragma once
// The radio page's view of the running program: the local player and what he
// controls, the level's control points, the game that carries the messages,
// the lexicon and the controls page's key names; for a shown message the
// players and their soldiers, the menu host's chat settings, message list,
// radio sounds and minimap. Main thread only.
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

  bool findSpeaker(int32_t playerId, RadioSpeaker& speaker) override;
  int32_t getLocalPlayerTeam() override;
  int32_t getLocalSoldierKit() override;
  bool isIgnored(int32_t playerId) override;
  bool getIgnoreRadioText() override;
  bool getIgnoreRadioAudio() override;
  // The radio language of the player's soldier template, which his team's soldiers share.
  std::string getVoiceLanguage(int32_t playerId) override;
  int32_t getControlPointTeam(tes2::world::IObject* controlPoint) override;
  std::string getGridReference(const tes2::Vec3& position) override;
  void addTeamMessage(const std::u16string& text, int32_t playerId, int32_t team) override;
  void addRadioSender(int32_t playerId) override;
  void playRadioSound(int32_t number) override;
  void playVoice(int32_t playerId, int32_t voice) override;
  void speak(int32_t playerId, int32_t handSign, const std::string& letters) override;
  void setCallMarker(int32_t playerId, int32_t which) override;
};

}  // namespace orka::ks
