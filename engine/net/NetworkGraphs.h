#pragma once
// The on-screen network statistics: eight process-wide graphs of a client's
// traffic, made on first use by whichever feeder finds its graph missing and
// kept until the process ends. The game client's receive and send steps and
// the display's statistics overlay feed them while showNetGraph is on; the
// overlay draws them. Main thread only.
#include <array>
#include <cstdint>

namespace orka::tes2 {
class IModule;
class SimpleGraphLines;
class StackedGraphLines;
}  // namespace orka::tes2

namespace orka::tes2::net {

struct ConnectionStatistics;

// Bits the readers of replicated state consumed since the last sample: twelve
// slots the networkable kinds' readers fill, then the three below.
constexpr uint32_t c_replicationCounterCount = 15;
// The first counters: one per networkable kind.
constexpr uint32_t c_networkableKindSeries = 12;
constexpr uint32_t c_playerStatisticsBits = 12;
constexpr uint32_t c_teamScoreBits = 13;
constexpr uint32_t c_spawnPointBits = 14;

struct ReplicationBitCounters {
  std::array<uint32_t, c_replicationCounterCount> bits{};
};
extern ReplicationBitCounters g_replicationBitCounters;

// A reader's bits; an index outside the counters is ignored.
void addReplicationBits(uint32_t counter, uint32_t bits);
// A networkable kind's good read: its own counter, and the graphs' series of
// that kind (one per kind counter, in the order the kinds are first read;
// kinds beyond the series share the last).
void countNetworkableRead(uint32_t& kindCounter, uint32_t bits);
// Copies the counters into the record as floats and sets them to 0, so the
// next record holds only the next packet's bits.
bool sampleReplicationCounters(std::array<float, c_replicationCounterCount>& record);

constexpr uint32_t c_streamManagerCount = 5;

struct NetworkGraphs {
  SimpleGraphLines* receivedSize = nullptr;
  SimpleGraphLines* sentSize = nullptr;
  SimpleGraphLines* sentRate = nullptr;
  SimpleGraphLines* receivedRate = nullptr;
  SimpleGraphLines* sentDatagrams = nullptr;
  SimpleGraphLines* receivedDatagrams = nullptr;
  StackedGraphLines* streamManagers = nullptr;
  StackedGraphLines* replicatedKinds = nullptr;
};
const NetworkGraphs& networkGraphs();

// Makes every graph that does not exist yet, with its rectangle, colours,
// thresholds and range.
void createNetworkGraphs();
// Draws the eight graphs; nothing while they do not exist.
void updateNetworkGraphs();
// Frees the graphs at shutdown (before the renderer goes); the next feeder
// makes them again.
void destroyNetworkGraphs();

// The program's module of the graphs: no classes; its shutdown frees them.
IModule* createNetStatsModule();

// The application's showNetGraph setting, which the console binds to.
extern bool g_showNetGraph;

// The game client's receive step: a packet's size before it is parsed, then,
// once read, the bits each stream manager read (samples the replication
// counters too).
void netGraphPacketReceived(uint32_t bits);
void netGraphPacketRead(const std::array<uint32_t, c_streamManagerCount>& managerBits);
// The send step: a packet the transport was handed, with its status (0 accepted).
void netGraphPacketSent(uint32_t bits, int32_t status);
// The display's statistics overlay, once a frame: feeds the rate graphs and draws.
void netGraphOverlayFrame(const ConnectionStatistics& statistics);

}  // namespace orka::tes2::net
