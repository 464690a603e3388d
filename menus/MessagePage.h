#pragma once
// The message page: the HUD's mine warning ("ShowMineIcon" at the registry's
// root, written by the HUD node while it paints) and the lines of the in-game
// message list, with their sounds, for three kinds of game events: control
// points changing hands, objectives completed and the flag events of capture
// the flag. Texts are lexicon keys looked up as wide text when the line is
// made. One page in the program, made last by the in-game manager; main
// thread only.
#include <cstdint>
#include <string>

#include "menus/PageManagers.h"

namespace orka::ks {

// What the message page reads of the running game and where its lines and
// sounds go (the menu host).
class IMessagePageHost {
 public:
  virtual ~IMessagePageHost() = default;
  // The "controlPointName" key of the first of the level's control points
  // with that id; false when none has it.
  virtual bool findControlPointName(int32_t id, std::string& nameKey) = 0;
  // The local player's team; false without a local player.
  virtual bool getLocalPlayerTeam(int32_t& team) = 0;
  // An objective's "objectiveName" key (may be empty), its team and the
  // completion key of its template for that team; false for anything else.
  virtual bool getObjectiveTexts(tes2::world::IObject* objective, std::string& nameKey, int32_t& team,
                                 std::string& completionKey) = 0;
  virtual std::string getPlayerName(tes2::world::IPlayer* player) = 0;
  virtual bool isPlayerAlive(tes2::world::IPlayer* player) = 0;
  // A line of the in-game message list in the colour of the team (0 none).
  virtual void addChatMessage(const std::u16string& text, int32_t team) = 0;
  // A numbered sound of the game-play or the flag set; nothing while that
  // set is not loaded.
  virtual void playGamePlaySound(int32_t number) = 0;
  virtual void playCtfSound(int32_t number) = 0;
};

class MessagePage final : public menus::IMessagePage {
 public:
  // A flag event with no sound.
  static constexpr int32_t c_noSound = -1;

  // host: not owned; null: the events add nothing and play nothing.
  explicit MessagePage(IMessagePageHost* host = nullptr) : m_host(host) {}
  ~MessagePage() override = default;

  void setHost(IMessagePageHost* host) { m_host = host; }

  // "ShowMineIcon" under the empty path; true even when it could not be made
  // (the register error has been shown).
  bool registerData() override;

  void setShowMineIcon(bool show) override { m_showMineIcon = show; }
  bool getShowMineIcon() override { return m_showMineIcon; }

  // "[name] " + AXIS_CAPTURED or ALLIES_CAPTURED + " " in the new team's
  // colour (none for a point turning neutral); the local player hears sound 0
  // when his team took it, sound 1 when his team lost it.
  void controlPointCaptured(int32_t oldTeam, int32_t newTeam, int32_t controlPointId) override;
  // "[objective name] " (when it has one) + its team's completion text + " "
  // in that team's colour; an objective of neither team adds nothing.
  void objectiveMessage(tes2::world::IObject* objective) override;
  // Kinds 0 to 7 (stolen, captured, returned, dropped; see the table in the
  // source): " [team]: " + player name + " " + text, uncoloured, with the
  // flag set's sound of the kind. A drop by a living player adds nothing.
  void addMessage(int32_t kind, tes2::world::IPlayer* player) override;

 private:
  IMessagePageHost* m_host;
  bool m_showMineIcon = false;
};

}  // namespace orka::ks
