#pragma once
// The fixture of the replication tests: the error log captured and a world
// with its pools.
#include <algorithm>
#include <string>

#include "NetTestSupport.h"
#include "ReplicationSupport.h"

namespace orka::tes2::net::test {

class ReplicationTest : public orka::tes2::test::NetTest {
 protected:
  bool logged(const std::string& text) const {
    auto log = errorLog();
    return std::find(log.begin(), log.end(), text) != log.end();
  }
  ReplicationWorld world;
};

}  // namespace orka::tes2::net::test
