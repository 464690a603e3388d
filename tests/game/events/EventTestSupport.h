#pragma once
// The game event tests: the pool classes registered so that the types'
// registration creates the event pool, and the DTError log captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/BitStream.h"
#include "engine/net/GameEvent.h"

namespace orka::ks::test {

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::vector<std::string> errorLog() const;
  void clearLog();
};

// Written bits of a stream as xxd -p shows its bytes.
std::string hexOf(const tes2::net::BitStream& stream);

// Loads what `out` holds into `in` for reading.
void loadInto(tes2::net::BitStream& in, const tes2::net::BitStream& out);

}  // namespace orka::ks::test
