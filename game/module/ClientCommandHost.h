#pragma once
// What the client commands (debugging, view, menu names, display and input
// settings, tools) reach of the application object, and what the sound
// settings commands reach of its sound part. The application installs both
// for its life; tests install recording doubles.
#include <cstdint>
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"

namespace orka::ks {

enum class ClientSwitch : uint8_t {
  DoNotDisplayErrorWindow,
  DebugCallbackDisabled,
  UseHud,
  AiPathfindingDebuggingActive,
  AiSensingDebuggingActive,
  MouseLook,
};

enum class MenuName : uint8_t { Main, InGame, Map };

class IClientCommandHost {
 public:
  virtual ~IClientCommandHost() = default;
  virtual bool& clientSwitch(ClientSwitch which) = 0;
  virtual std::string& menuName(MenuName which) = 0;
  virtual float& intensityScale() = 0;
  virtual int32_t& gamePlayMode() = 0;
  virtual bool hasLocalPlayers() = 0;
  virtual float getViewDistance() = 0;
  virtual void setViewDistance(float distance) = 0;
  virtual void setWorldBorderFog(bool on) = 0;
  virtual bool getWorldBorderFog() = 0;
  virtual void createBillboards() = 0;
  virtual void addLanguageRunTimeDirectory(const std::string& folder) = 0;
  // Capped by the game's maxima; without a game stored as given.
  virtual void setNameTagDistance(float distance, float scope) = 0;
  virtual void setBeforeSpawnCameraPosition(int32_t team, const tes2::Vec3& position) = 0;
  virtual void debugShowFullSoldier(bool show) = 0;
  virtual void debugAddWeaponToSoldier(const std::string& templateName) = 0;
  virtual void debugShowAllVehicleNameTags(bool show) = 0;
  // Handed to the network console as its edit line at the next frame.
  virtual void setRemoteConsoleCurrentLine(const std::string& text) = 0;
  // The editor tools: only the named one ("orka.tes2.tool." + name) keeps a flag.
  virtual void setToolActive(const std::string& name, bool active) = 0;
  virtual void unactivateAllTools() = 0;
};

class ISoundCommandHost {
 public:
  virtual ~ISoundCommandHost() = default;
  virtual bool getShowSoundInfo() const = 0;
  virtual void setShowSoundInfo(bool on) = 0;
  virtual bool getDrawSoundObjects() const = 0;
  virtual void setDrawSoundObjects(bool on) = 0;
  virtual float getUpdateFrequency() const = 0;
  virtual void setUpdateFrequency(float frequency) = 0;
  virtual int32_t getSoundBufferCacheSize() const = 0;
  // Dropped before sound has started.
  virtual void setSoundBufferCacheSize(int32_t milliseconds) = 0;
  virtual tes2::Vec3 getReserve2dMonoChans() const = 0;
  virtual void setReserve2dMonoChans(const tes2::Vec3& value) = 0;
  virtual tes2::Vec3 getReserve2dStereoChans() const = 0;
  virtual void setReserve2dStereoChans(const tes2::Vec3& value) = 0;
  virtual tes2::Vec3 getRelaxHwReservations() const = 0;
  virtual void setRelaxHwReservations(const tes2::Vec3& value) = 0;
  virtual int32_t getSoundStreamUpdateFrequency() const = 0;
  // False, keeping the running timer, outside 1 to 1000.
  virtual bool setThreadFrequency(int32_t frequency) = 0;
  virtual int32_t getHardwareVoiceLimit() const = 0;
  // A negative limit is ignored.
  virtual void setHardwareVoiceLimit(int32_t limit) = 0;
};

// Set while the application object lives.
extern tes2::Hook<IClientCommandHost*> g_clientCommandHost;
extern tes2::Hook<ISoundCommandHost*> g_soundCommandHost;
bool clientHostExists();
bool soundHostExists();

}  // namespace orka::ks
