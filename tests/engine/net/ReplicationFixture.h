#pragma once
// The fixture of the replication tests: the error log captured and a world
// with its pools.
#include <algorithm>
#include <string>

#include "NetTestSupport.h"
#include "ReplicationSupport.h"
#include "engine/net/NetworkableModule.h"

namespace orka::tes2::net::test {

// The networkable module's init (its pools, commands and hooks), once a process.
inline bool startNetworkableModule() {
  static const bool started = [] {
    IModule* module = createNetworkableModule();
    const bool ok = module->init();
    module->release();
    return ok;
  }();
  return started;
}

class ReplicationTest : public orka::tes2::test::NetTest {
 protected:
  bool logged(const std::string& text) const {
    auto log = errorLog();
    return std::find(log.begin(), log.end(), text) != log.end();
  }
  ReplicationWorld world;
};

}  // namespace orka::tes2::net::test
