// The network statistics graphs, fed through the entry points the game
// client's receive and send steps and the display's overlay call.
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/net/NetConnection.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/rend/SimpleGraphLines.h"
#include "engine/rend/StackedGraphLines.h"

namespace orka::tes2::net {
namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return 0xff000000u | r << 16 | g << 8 | b; }

class NetworkGraphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    destroyNetworkGraphs();
    g_replicationBitCounters = {};
    g_showNetGraph = true;
  }
  void TearDown() override {
    destroyNetworkGraphs();
    g_showNetGraph = false;
  }
  static const NetworkGraphs& graphs() { return networkGraphs(); }
};

TEST_F(NetworkGraphsTest, FirstReceivedPacketCreatesAllEightGraphsAsTheTableSays) {
  EXPECT_EQ(graphs().receivedSize, nullptr);
  updateNetworkGraphs();  // nothing to draw yet, and nothing made
  EXPECT_EQ(graphs().streamManagers, nullptr);

  netGraphPacketReceived(800);

  struct Row {
    const char* name;
    SimpleGraphLines* graph;
    uint16_t samples;
    int32_t left, top, right, bottom;
    uint32_t within, below, above;
    float high, rangeMax;
    bool seeded;
  };
  const Row rows[] = {
      {"received size", graphs().receivedSize, 200, 250, 400, 450, 480, rgb(255, 0, 0), rgb(255, 0, 0),
       rgb(255, 0, 0), 600, 5120, true},
      {"sent size", graphs().sentSize, 200, 250, 400, 450, 480, rgb(0, 0, 255), rgb(0, 0, 255), rgb(255, 0, 255),
       600, 5120, true},
      {"sent rate", graphs().sentRate, 200, 0, 500, 200, 580, rgb(255, 100, 100), rgb(255, 100, 100),
       rgb(255, 100, 100), 12, 12, true},
      {"received rate", graphs().receivedRate, 200, 0, 500, 200, 580, rgb(100, 255, 100), rgb(100, 255, 100),
       rgb(100, 255, 100), 12, 12, true},
      {"sent datagrams", graphs().sentDatagrams, 100, 250, 500, 450, 580, rgb(255, 200, 200), rgb(255, 200, 200),
       rgb(255, 200, 200), 12, 100, false},
      {"received datagrams", graphs().receivedDatagrams, 100, 250, 500, 450, 580, rgb(200, 255, 200),
       rgb(200, 255, 200), rgb(200, 255, 200), 12, 100, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.graph, nullptr);
    EXPECT_EQ(row.graph->sampleCount(), row.samples);
    EXPECT_EQ(row.graph->left(), row.left);
    EXPECT_EQ(row.graph->top(), row.top);
    EXPECT_EQ(row.graph->right(), row.right);
    EXPECT_EQ(row.graph->bottom(), row.bottom);
    EXPECT_EQ(row.graph->normalColor(), row.within);
    EXPECT_EQ(row.graph->lowColor(), row.below);
    EXPECT_EQ(row.graph->highColor(), row.above);
    EXPECT_TRUE(row.graph->usesThresholdColors());
    EXPECT_EQ(row.graph->lowThreshold(), 0.0f);
    EXPECT_EQ(row.graph->highThreshold(), row.high);
    EXPECT_EQ(row.graph->rangeMinimum(), 0.0f);
    EXPECT_EQ(row.graph->rangeMaximum(), row.rangeMax);
    // Seeded graphs start with 1.0; the received-size graph has the packet as its newest sample too.
    EXPECT_EQ(row.graph->isSeeded(), row.seeded);
    if (row.seeded && row.graph != graphs().receivedSize) {
      EXPECT_EQ(row.graph->samples().back(), 1.0f);
    }
  }
  EXPECT_EQ(graphs().receivedSize->samples().back(), 800.0f);

  const StackedGraphLines* managers = graphs().streamManagers;
  const StackedGraphLines* kinds = graphs().replicatedKinds;
  ASSERT_NE(managers, nullptr);
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(managers->columns(), 400);
  EXPECT_EQ(managers->series(), 5);
  EXPECT_EQ(kinds->columns(), 400);
  EXPECT_EQ(kinds->series(), 15);
  EXPECT_EQ(managers->rect().left, 500);
  EXPECT_EQ(managers->rect().top, 400);
  EXPECT_EQ(managers->rect().right, 700);
  EXPECT_EQ(managers->rect().bottom, 480);
  EXPECT_EQ(kinds->rect().top, 500);
  EXPECT_EQ(kinds->rect().bottom, 580);
  EXPECT_EQ(managers->rangeMaximum(), 5120.0f);
  EXPECT_EQ(kinds->rangeMaximum(), 5120.0f);
  EXPECT_EQ(managers->colors(), (std::vector<uint32_t>{rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255),
                                                       rgb(255, 255, 0), rgb(100, 100, 100)}));
  EXPECT_EQ(kinds->colors().front(), rgb(0, 255, 0));
  EXPECT_EQ(kinds->colors()[12], rgb(255, 0, 255));
  EXPECT_EQ(kinds->colors().back(), rgb(255, 255, 255));

  // A second feeder finds them made and makes nothing new.
  SimpleGraphLines* before = graphs().sentSize;
  netGraphPacketSent(100, 0);
  EXPECT_EQ(graphs().sentSize, before);
}

TEST_F(NetworkGraphsTest, OversizedPacketIsDrawnAtTheTopInTheAboveColour) {
  netGraphPacketReceived(6000);
  netGraphPacketSent(6000, 0);
  for (SimpleGraphLines* graph : {graphs().receivedSize, graphs().sentSize}) {
    ASSERT_NE(graph, nullptr);
    // The newest slot follows the seed sample at slot 0.
    const auto& vertex = graph->slotVertex(1);
    EXPECT_EQ(graph->samples().back(), 6000.0f);
    EXPECT_FLOAT_EQ(vertex.y, static_cast<float>(graph->top()));
    EXPECT_EQ(vertex.colour, graph->highColor());
    // The seed of 1.0 sits within the thresholds, near the bottom.
    EXPECT_EQ(graph->slotVertex(0).colour, graph->normalColor());
  }
  EXPECT_EQ(graphs().sentSize->highColor(), rgb(255, 0, 255));
}

TEST_F(NetworkGraphsTest, EachSampleTakesTheCountersAndLeavesThemAtZero) {
  std::array<float, c_replicationCounterCount> record{};
  addReplicationBits(0, 40);
  addReplicationBits(0, 2);
  addReplicationBits(c_spawnPointBits, 9);
  addReplicationBits(c_replicationCounterCount, 1000);  // no such counter
  EXPECT_TRUE(sampleReplicationCounters(record));
  EXPECT_EQ(record[0], 42.0f);
  EXPECT_EQ(record[c_spawnPointBits], 9.0f);
  for (uint32_t bits : g_replicationBitCounters.bits) EXPECT_EQ(bits, 0u);

  // Through the receive step: each packet's bar holds its own bits only.
  for (uint32_t packet = 1; packet <= 2; ++packet) {
    addReplicationBits(c_playerStatisticsBits, 10 * packet);
    netGraphPacketRead({1, 2, 3, 4, 5 * packet});
    for (uint32_t bits : g_replicationBitCounters.bits) EXPECT_EQ(bits, 0u);
    const StackedGraphLines* kinds = graphs().replicatedKinds;
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->sample(kinds->newestColumn(), c_playerStatisticsBits), 10.0f * packet);
    EXPECT_EQ(kinds->sample(kinds->newestColumn(), 0), 0.0f);
    const StackedGraphLines* managers = graphs().streamManagers;
    EXPECT_EQ(managers->sample(managers->newestColumn(), 4), 5.0f * packet);
  }
}

TEST_F(NetworkGraphsTest, SendFailuresAndOverlayFramesFeedTheirGraphs) {
  netGraphPacketSent(700, 15);  // the transport refused it: not counted
  EXPECT_EQ(graphs().sentSize, nullptr);

  ConnectionStatistics statistics;
  statistics.bytesSentPerSecond = 3000;
  statistics.bytesReceivedPerSecond = 8000;
  statistics.datagramsSentPerSecond = 20;
  statistics.datagramsReceivedPerSecond = 25;
  netGraphOverlayFrame(statistics);
  EXPECT_FLOAT_EQ(graphs().sentRate->samples().back(), 3.0f);
  EXPECT_FLOAT_EQ(graphs().receivedRate->samples().back(), 8.0f);
  EXPECT_EQ(graphs().sentDatagrams->samples().back(), 20.0f);
  EXPECT_EQ(graphs().receivedDatagrams->samples().back(), 25.0f);
  netGraphPacketSent(700, 15);
  EXPECT_EQ(graphs().sentSize->samples().back(), 1.0f);
}

TEST_F(NetworkGraphsTest, TurningTheSettingOffStopsFeedingAndKeepsTheGraphs) {
  g_showNetGraph = false;
  netGraphPacketReceived(500);
  ConnectionStatistics statistics;
  netGraphOverlayFrame(statistics);
  EXPECT_EQ(graphs().receivedSize, nullptr);  // nothing is made while off

  g_showNetGraph = true;
  netGraphPacketReceived(500);
  SimpleGraphLines* received = graphs().receivedSize;
  ASSERT_NE(received, nullptr);
  const auto before = received->samples();

  g_showNetGraph = false;
  addReplicationBits(3, 77);
  netGraphPacketReceived(900);
  netGraphPacketRead({9, 9, 9, 9, 9});
  netGraphPacketSent(900, 0);
  statistics.bytesSentPerSecond = 5000;
  netGraphOverlayFrame(statistics);
  EXPECT_EQ(graphs().receivedSize, received);
  EXPECT_EQ(received->samples(), before);
  EXPECT_EQ(graphs().sentSize->samples().back(), 1.0f);
  EXPECT_EQ(graphs().sentRate->samples().back(), 1.0f);
  EXPECT_EQ(graphs().streamManagers->sample(0, 0), 0.0f);
  EXPECT_EQ(g_replicationBitCounters.bits[3], 77u);  // not sampled while off
}

}  // namespace
}  // namespace orka::tes2::net
