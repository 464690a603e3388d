#pragma once
// What the console bindings, the menus and the HUD ask of the client side of
// the game root. It starts with the INetworkGame operations the server shares.
// The bodies are neutral answers so that stand-ins only override what they use.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Vec.h"
#include "engine/world/INetworkGame.h"

namespace orka::tes2::net {
struct ConnectionStatistics;
}

namespace orka::tes2::world {

// The answer of connectToServer (console type "ConnectResult").
enum ConnectResult : int32_t {
  CRFailed = 0,
  CRConnected = 1,
  CRWrongPassword = 2,
  CRReservedOnly = 3,
  CRClientOlder = 4,
  CRClientNewer = 5,
  CRServerFull = 6,
};

// Where the player markers go: a colour, then text at screen coordinates.
class IMarkerCanvas {
 public:
  virtual ~IMarkerCanvas() = default;
  virtual void setColor(uint32_t argb) = 0;
  virtual void drawText(int32_t x, int32_t y, const std::string& text) = 0;
};

// The view the markers are drawn for.
class IMarkerView {
 public:
  virtual ~IMarkerView() = default;
  virtual Vec3 position() const = 0;
  // A unit vector.
  virtual Vec3 direction() const = 0;
  // Screen coordinates of a world position; false when it is off the screen.
  virtual bool project(const Vec3& world, float& x, float& y) const = 0;
};

class IGameClient : public INetworkGame {
 public:
  using MessageLog = std::array<std::string, 5>;

  // After the shared INetworkGame operations, the client's own.
  virtual void disconnect(int32_t /*reason*/) {}
  virtual const std::string& getStatusText() { return noText(); }
  virtual const MessageLog& getMessageLog() {
    static const MessageLog none;
    return none;
  }
  virtual void markEventObject(int32_t /*ignored*/, int32_t /*networkId*/) {}
  virtual void noOperation(int32_t /*value*/) {}
  virtual void setCommandRate(float /*rate*/) {}
  virtual float getCommandRate() { return 0.0f; }
  virtual ConnectResult connectToServer(const std::string& /*address*/, int32_t /*port*/,
                                        const std::string& /*password*/, float /*timeoutSeconds*/) {
    return CRFailed;
  }
  virtual void setClientsidePrediction(bool /*on*/) {}
  virtual bool getClientsidePrediction() { return false; }
  virtual void setClientsideSleepingPhysics(bool /*on*/) {}
  virtual bool getClientsideSleepingPhysics() { return false; }
  virtual void setClientsideSleepingPhysicsDist(float /*metres*/) {}
  virtual float getClientsideSleepingPhysicsDist() { return 0.0f; }
  virtual bool getNetworkStatistics(net::ConnectionStatistics& /*out*/) { return false; }
  virtual void setNetworkStatsGatheringEnabled(bool /*on*/) {}
  virtual bool getNetworkStatsGatheringEnabled() { return false; }
  virtual const std::string& getClientNameText() { return noText(); }
  virtual void sayTeam(const std::string& /*text*/) {}
  virtual void sayAll(const std::string& /*text*/) {}
  virtual void sendRadioMessage(int32_t /*messageId*/) {}
  virtual void sendTeamRadioMessage(int32_t /*messageId*/) {}
  // Called by the ghost stream once the server's state of the local player's
  // controlled object is in; always true.
  virtual bool replayPendingActions(int32_t /*ignored*/, int32_t /*networkId*/, int32_t /*ackSequence*/,
                                    uint32_t /*serverTick*/, float /*stepLength*/) {
    return true;
  }
  virtual bool execRemoteCommand(const std::string& /*command*/) { return false; }
  virtual void requestKit(int32_t /*ignored*/, int32_t /*value*/) {}
  virtual void clearWaitingForServer() {}
  virtual void drawPlayerMarkers(IMarkerCanvas& /*canvas*/, const IMarkerView& /*view*/, float /*minCos*/) {}

 protected:
  static const std::string& noText() {
    static const std::string none;
    return none;
  }
};

}  // namespace orka::tes2::world
