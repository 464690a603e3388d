#pragma once
// The LAN browser's service: finds servers by a status broadcast to the LAN
// ports and queries each one. Requests that meet a busy list client are lost;
// a stopped list is still stepped until it is idle, so the next request after
// that is taken.
#include <cstdint>
#include <string>

#include "matchmaking/gamespy/BrowserService.h"

namespace orka::matchmaking::gamespy {

class ORKA_PLUGIN_API Tivvane : public BrowserService {
 public:
  static constexpr uint16_t c_firstPort = 22000;
  static constexpr uint16_t c_lastPort = 22010;

  Tivvane(const std::string& serviceName, JoinMatchmaking* owner, const std::string& folder);
  ~Tivvane() override;

  void update() override;
  void serverListFullUpdate() override;
  void serverListInfoUpdate(const std::string& filter, QueryType type) override;
  void serverListAuxUpdate(const std::string& address, uint32_t port, QueryType type) override;
  void stopUpdate() override;

  static void onServerListEvent(ServerList* list, int message, void* instance, ServerRecord* record, int progress);

 private:
  void broadcast();
};

}  // namespace orka::matchmaking::gamespy
