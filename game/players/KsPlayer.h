#pragma once
// The game's player: what the world asks of a player plus team, kit and
// spawn choices, round and total statistics and the calls for medic and
// repairs. Replicated to every client through its own networkable.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Mat4.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/world/IPlayer.h"
#include "game/log/EventLogSources.h"
#include "game/objects/FlagServices.h"

namespace orka::tes2::net {
class Networkable;
class PlayerActionBuffer;
}  // namespace orka::tes2::net

namespace orka::tes2::io {
class IBasicStream;
}

namespace orka::ks {

constexpr tes2::ClassId CLSID_KsPlayer = 50154;
constexpr const char* c_ksPlayerClassName = "KsPlayer";

class PlayerNetworkable;

// The input entry of a player control object the player drives through: a
// selection 0..18 with a flag, and a mode that decides where the mouse goes.
class IInputSelection {
 public:
  virtual int32_t getSelection() = 0;
  virtual bool getSelectionFlag() = 0;
  virtual bool getMode() = 0;
  virtual bool select(int32_t selection, int32_t value, bool flag) = 0;
  // Where the external view (selection 17) looks from.
  virtual void setTransform(const tes2::Mat4& /*transform*/) {}

 protected:
  ~IInputSelection() = default;
};

// The selections of a player's input entry are the view modes of the camera
// he looks through: 3 inside, 12 chase, 13 front chase, 14 fly-by, 16 trace,
// 17 the external view; the flag is the outside HUD offset of the inside view.
class CameraInputSelection final : public IInputSelection {
 public:
  explicit CameraInputSelection(tes2::world::IPlayer& player) : m_player(player) {}
  int32_t getSelection() override;
  bool getSelectionFlag() override;
  bool getMode() override;
  bool select(int32_t selection, int32_t value, bool flag) override;
  void setTransform(const tes2::Mat4& transform) override;

 private:
  tes2::world::IPlayer& m_player;
};

// The nine counters a round (and the player's life) keeps.
struct PlayerCounters {
  int32_t deaths = 0;
  int32_t kills = 0;
  int32_t captures = 0;
  int32_t defences = 0;
  int32_t objectives = 0;
  int32_t objectiveTKs = 0;
  int32_t attacks = 0;
  int32_t teamKills = 0;
  int32_t score = 0;
};

// Object template id to count.
using TemplateCounts = std::map<int32_t, uint16_t>;

struct PlayerTemplateStats {
  TemplateCounts vehiclesDestroyed;
  TemplateCounts bulletsFired;
  TemplateCounts bulletsGivingDamage;
};

// "<command> <template name> <count>" a line, in increasing template id; ids
// whose template is gone are left out.
std::string templateCountLines(const char* command, const TemplateCounts& counts);

class KsPlayer final : public tes2::world::IPlayer,
                       public tes2::world::IGamePlayerValues,
                       public IPlayerRoundStats,
                       public IFlagCarrier {
 public:
  KsPlayer();
  KsPlayer(const KsPlayer&) = delete;
  // From the shared object pool when a player fits its block, else the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;
  KsPlayer& operator=(const KsPlayer&) = delete;

  // IBase / IPlayer
  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  tes2::ClassId getClassId() override { return CLSID_KsPlayer; }
  void setName(const std::string& name) override;
  const std::string& getName() override { return m_name; }
  void setAttributes(tes2::world::PlayerAttributes a) override { m_flags = (m_flags | a.set) & ~a.clear; }
  bool testAttributes(tes2::world::PlayerAttributes a) override {
    return (m_flags & a.set) == a.set && (m_flags & a.clear) == 0;
  }
  void handleMessage(uint32_t, uint32_t) override {}
  int32_t getIndex() override { return m_value; }
  void setIndex(int32_t value) override { m_value = value; }
  void handleInput(const tes2::io::InputState* input, float step) override;
  // The camera the player looks through: his vehicle's own (the free camera
  // before he spawns) or the current camera of what he controls; null without one.
  tes2::world::ICamera* getCamera() override;
  tes2::world::IObject* getVehicle() override { return m_vehicle; }
  bool setVehicle(tes2::world::IObject* object, int32_t inputId) override;
  int32_t getInputId() override { return m_inputId; }
  int32_t getId() override { return m_playerId; }
  void setId(int32_t id) override {
    if (m_playerId == -1) m_playerId = id;
  }
  void setRemote(bool on) override { m_remote = on; }
  bool isRemote() override { return m_remote; }
  void setBot(bool on) override { m_bot = on; }
  bool isBot() override { return m_bot; }
  tes2::world::IGamePlayerValues* getGameValues() override { return this; }

  // IGamePlayerValues
  int32_t getTeam() override { return m_team; }
  int32_t getScore() override { return m_round.score; }
  int32_t getKills() override { return m_round.kills; }
  int32_t getDeaths() override { return m_round.deaths; }
  double getTimeStamp() override { return m_readyTime; }
  bool isAlive() override { return m_alive; }

  // The player control object's input entry the player drives through.
  tes2::IBase* getInputTarget() const { return m_inputTarget; }
  void setInputTarget(tes2::IBase* target);
  // The input target's selection side, or null.
  IInputSelection* inputSelection() const;

  // A new team clears the spawn group.
  void setTeam(int32_t team);
  void setAlive(bool on) { m_alive = on; }
  int32_t getKit() const { return m_kit; }
  void setKit(int32_t kit) { m_kit = kit; }
  int32_t getSpawnGroup() const { return m_spawnGroup; }
  void setSpawnGroup(int32_t group) { m_spawnGroup = group; }
  int32_t getPing() const { return m_ping; }
  void setPing(int32_t ping) { m_ping = ping; }
  float getRespawnTime() const { return m_respawnTime; }
  void setRespawnTime(float seconds) { m_respawnTime = seconds; }
  float getTimeOutside() const { return m_timeOutside; }
  void setTimeOutside(float seconds) { m_timeOutside = seconds; }
  double getLastKitPickupTime() const { return m_lastKitPickupTime; }
  void setLastKitPickupTime(double t) { m_lastKitPickupTime = t; }
  float getLastUseTime() const { return m_lastUseTime; }
  void setLastUseTime(float t) { m_lastUseTime = t; }
  const std::string& getSoldierTemplateName() const { return m_soldierTemplateName; }
  void setSoldierTemplateName(const std::string& name) { m_soldierTemplateName = name; }
  void* getCreationRecord() const { return m_creationRecord; }
  void setCreationRecord(void* record) { m_creationRecord = record; }
  tes2::world::IObject* getDefaultVehicle() const { return m_defaultVehicle; }
  void setDefaultVehicle(tes2::world::IObject* object) { m_defaultVehicle = object; }
  tes2::world::IObject* getCameraObject() const { return m_cameraObject; }
  // Also makes this player the player of the control object at or above it.
  void setCameraObject(tes2::world::IObject* object);
  int32_t getReturnVehicleId() const { return m_returnVehicleId; }
  void setReturnVehicleId(int32_t id) { m_returnVehicleId = id; }
  int32_t getPreviousVehicleId() const { return m_previousVehicleId; }
  void setPreviousVehicleId(int32_t id) { m_previousVehicleId = id; }
  bool getScoreBoard() const { return m_scoreBoard; }
  void setScoreBoard(bool on) { m_scoreBoard = on; }
  bool getTagMark() const { return m_tagMark; }
  void setTagMark(bool on) { m_tagMark = on; }
  // Set while the player holds an enemy flag: the flag sets it on its pick-up
  // and clears it on its drop. A carrier's death drops the flag.
  void setCarriesFlag(bool carries) override { m_carriesFlag = carries; }
  bool carriesFlag() override { return m_carriesFlag; }
  bool getFireHeld() const { return m_fireHeld; }
  void setFireHeld(bool on) { m_fireHeld = on; }
  bool getAltFireHeld() const { return m_altFireHeld; }
  void setAltFireHeld(bool on) { m_altFireHeld = on; }
  bool getAppliedThisStep() const { return m_appliedThisStep; }
  void setAppliedThisStep(bool on) { m_appliedThisStep = on; }
  bool isReady() const { return m_ready; }
  double getReadyTime() const { return m_readyTime; }
  // The time comes from the high-resolution clock, not the game clock.
  void setReady(bool on);
  // Applied without its time (the client's copy).
  void setReadyFlag(bool on) { m_ready = on; }
  bool needsMedic() const { return m_needsMedic; }
  double needsMedicTime() const { return m_needsMedicTime; }
  bool needsRepairs() const { return m_needsRepairs; }
  double needsRepairsTime() const { return m_needsRepairsTime; }
  // needsMedic and needsRepairs; a call counts only for the local player's team.
  void setTimedIndicator1(bool on);
  void setTimedIndicator2(bool on);
  int32_t getFirstPlaces() const { return m_places[0]; }
  int32_t getSecondPlaces() const { return m_places[1]; }
  int32_t getThirdPlaces() const { return m_places[2]; }
  void setPlaces(int32_t first, int32_t second, int32_t third) {
    m_places[0] = first;
    m_places[1] = second;
    m_places[2] = third;
  }
  float getNotificationTimer() const { return m_notification; }
  void setNotificationTimer(float seconds) { m_notification = seconds; }
  void countDownNotification(float seconds);
  float getNameTagFade() const { return m_nameTagFade; }
  void setNameTagFade(float v) { m_nameTagFade = v; }
  float getNameTagDistance() const { return m_nameTagDistance; }
  void setNameTagDistance(float v) { m_nameTagDistance = v; }
  int32_t getTeamKillerMark() const { return m_teamKillerMark; }
  void setTeamKillerMark(int32_t mark) { m_teamKillerMark = mark; }
  int32_t getTeamKillKickCount() const { return m_tkKickCount; }
  void setTeamKillKickCount(int32_t n) { m_tkKickCount = n; }
  int32_t getTeamKillSpawnPenalty() const { return m_tkSpawnPenalty; }
  void setTeamKillSpawnPenalty(int32_t n) { m_tkSpawnPenalty = n; }
  tes2::net::PlayerActionBuffer* getActionBuffer() const { return m_actionBuffer; }

  PlayerCounters& roundStats() { return m_round; }
  // The event log's view of this round's counters.
  PlayerRoundStats getRoundStats() override {
    return {m_team,     m_round.score,    m_round.kills,      m_round.deaths,     m_round.teamKills,
            m_round.captures, m_round.attacks, m_round.defences, m_round.objectives, m_round.objectiveTKs};
  }
  PlayerCounters& totalStats() { return m_total; }
  const PlayerTemplateStats& roundTemplateStats() const { return m_roundMaps; }
  const PlayerTemplateStats& totalTemplateStats() const { return m_totalMaps; }
  void addVehicleDestroyed(int32_t templateId);
  void addBulletFired(int32_t templateId);
  void addBulletGivingDamage(int32_t templateId);
  void setVehicleDestroyedCount(int32_t templateId, uint16_t count) { m_roundMaps.vehiclesDestroyed[templateId] = count; }
  void setBulletsFiredCount(int32_t templateId, uint16_t count) { m_roundMaps.bulletsFired[templateId] = count; }
  void setBulletsGivingDamageCount(int32_t templateId, uint16_t count) {
    m_roundMaps.bulletsGivingDamage[templateId] = count;
  }
  void setTotalVehicleDestroyedCount(int32_t templateId, uint16_t count) {
    m_totalMaps.vehiclesDestroyed[templateId] = count;
  }
  void setTotalBulletsFiredCount(int32_t templateId, uint16_t count) { m_totalMaps.bulletsFired[templateId] = count; }
  void setTotalBulletsGivingDamageCount(int32_t templateId, uint16_t count) {
    m_totalMaps.bulletsGivingDamage[templateId] = count;
  }
  void resetRoundStats();
  void debugStats();

  // The armour hit points of the controlled object; -1 without one.
  float getVehicleHitPoints();
  void setVehicleHitPoints(float value);

  // The lines that re-create the player; false when the stream took less.
  bool writeScript(tes2::io::IBasicStream* out);
  // "save/<profile>/<campaign>/<level>.con"; nothing when it cannot be opened.
  bool saveLevelStats(const std::string& profile, int32_t campaignId, const std::string& levelName);

  PlayerNetworkable* networkable() { return m_networkable; }

 private:
  ~KsPlayer() override;
  friend class PlayerNetworkable;

  class Writer final : public tes2::IScriptWriter {
   public:
    explicit Writer(KsPlayer& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return m_owner.queryInterface(iid); }
    bool writeScript(tes2::io::IBasicStream* out) override { return m_owner.writeScript(out); }

   private:
    KsPlayer& m_owner;
  };

  void unmarkControlled();
  void markControlled(tes2::world::IObject* object);

  int32_t m_refCount = 1;
  bool m_renaming = false;
  uint32_t m_flags = 0;
  std::string m_name;
  tes2::world::IObject* m_vehicle = nullptr;
  tes2::IBase* m_inputTarget = nullptr;
  // The target's own selection, found when the target is set: every input
  // step asks for it.
  IInputSelection* m_ownSelection = nullptr;
  mutable CameraInputSelection m_cameraSelection{*this};
  int32_t m_inputId = -1;
  int32_t m_playerId = -1;
  int32_t m_value = 0;
  std::string m_soldierTemplateName;
  void* m_creationRecord = nullptr;
  tes2::world::IObject* m_defaultVehicle = nullptr;
  int32_t m_returnVehicleId = -1;
  int32_t m_previousVehicleId = -1;
  tes2::world::IObject* m_cameraObject = nullptr;
  bool m_bot = false;
  bool m_alive = false;
  int32_t m_team = -1;
  int32_t m_kit = 0;
  double m_lastKitPickupTime = -99999.0;
  float m_respawnTime = -1.0f;
  int32_t m_spawnGroup = 0;
  int32_t m_ping = 0;
  float m_lastUseTime = -99999.0f;
  bool m_scoreBoard = false;
  PlayerCounters m_round;
  PlayerTemplateStats m_roundMaps;
  int32_t m_places[3] = {0, 0, 0};
  PlayerCounters m_total;
  PlayerTemplateStats m_totalMaps;
  bool m_tagMark = false;
  bool m_carriesFlag = false;
  // Networkables (each holding a reference) that carry this player's id.
  std::vector<tes2::net::Networkable*> m_marked;
  tes2::net::PlayerActionBuffer* m_actionBuffer = nullptr;
  bool m_fireHeld = false;
  bool m_altFireHeld = false;
  bool m_remote = false;
  bool m_appliedThisStep = false;
  bool m_needsMedic = false;
  double m_needsMedicTime = -1.0;
  bool m_needsRepairs = false;
  double m_needsRepairsTime = -1.0;
  bool m_ready = false;
  double m_readyTime = -1.0;
  float m_timeOutside = 0.0f;
  float m_nameTagFade = 0.0f;
  float m_nameTagDistance = 0.0f;
  float m_notification = 0.0f;
  int32_t m_teamKillerMark = -1;
  int32_t m_tkKickCount = 0;
  int32_t m_tkSpawnPenalty = 0;
  PlayerNetworkable* m_networkable = nullptr;
  Writer m_writer{*this};
};

// The player as a KsPlayer, or null for another kind (or none).
inline KsPlayer* asKsPlayer(tes2::world::IPlayer* player) {
  return player && player->getClassId() == CLSID_KsPlayer ? static_cast<KsPlayer*>(player) : nullptr;
}

// The class factory of 50154.
tes2::IBase* createKsPlayer(tes2::InterfaceId iid, tes2::IBase* outer);
// Files the class name "KsPlayer" under 50154 with the player manager.
void registerKsPlayerClass();

}  // namespace orka::ks
