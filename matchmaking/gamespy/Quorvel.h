#pragma once
// The internet browser's service: lists the servers the master server knows
// and queries each one. A request that meets a busy list client halts it and
// is replayed from the next update until the list client takes it.
#include <cstdint>
#include <string>

#include "matchmaking/gamespy/BrowserService.h"

namespace orka::matchmaking::gamespy {

struct ORKA_PLUGIN_API RetryUpdateData {
  std::string filter;
  std::string address;
  uint32_t port = 0;
  QueryType type = QTInfo;
};

class ORKA_PLUGIN_API Quorvel : public BrowserService {
 public:
  enum Retry : uint8_t { RetryNone = 0, RetryFull = 1, RetryInfo = 2, RetryAux = 3 };

  Quorvel(const std::string& serviceName, JoinMatchmaking* owner, const std::string& folder);
  ~Quorvel() override;

  void update() override;
  void serverListFullUpdate() override;
  void serverListInfoUpdate(const std::string& filter, QueryType type) override;
  void serverListAuxUpdate(const std::string& address, uint32_t port, QueryType type) override;
  void stopUpdate() override;

  bool isRetrying() const { return m_retry != RetryNone; }
  Retry pendingRetry() const { return m_retry; }

  static void onServerListEvent(ServerList* list, int message, void* instance, ServerRecord* record, int progress);

 private:
  void retryLater(Retry retry);
  // A listing the list client could not start or the master did not finish
  // is told to the game, which would otherwise see an empty list and no cause.
  void reportListResult(int result);

  Retry m_retry = RetryNone;
  RetryUpdateData m_retryData;
};

}  // namespace orka::matchmaking::gamespy
