#include "engine/net/NetworkGraphs.h"

#include "engine/core/ModuleBase.h"
#include "engine/net/NetConnection.h"
#include "engine/rend/SimpleGraphLines.h"
#include "engine/rend/StackedGraphLines.h"

namespace orka::tes2::net {

ReplicationBitCounters g_replicationBitCounters;
bool g_showNetGraph = false;

namespace {

NetworkGraphs s_graphs;

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return 0xff000000u | r << 16 | g << 8 | b; }

constexpr float c_packetBitsMax = 5120.0f;

struct LineGraphSetup {
  SimpleGraphLines* NetworkGraphs::*graph;
  uint16_t samples;
  int32_t left, top, right, bottom;
  uint32_t within, below, above;
  float highThreshold;  // the low one is 0
  float rangeMax;
  bool seeded;  // starts with one sample of 1.0
};

// The table's order is the order of creation.
const LineGraphSetup c_lineGraphs[] = {
    {&NetworkGraphs::receivedSize, 200, 250, 400, 450, 480, rgb(255, 0, 0), rgb(255, 0, 0), rgb(255, 0, 0),
     600.0f, c_packetBitsMax, true},
    {&NetworkGraphs::sentSize, 200, 250, 400, 450, 480, rgb(0, 0, 255), rgb(0, 0, 255), rgb(255, 0, 255),
     600.0f, c_packetBitsMax, true},
    {&NetworkGraphs::sentRate, 200, 0, 500, 200, 580, rgb(255, 100, 100), rgb(255, 100, 100), rgb(255, 100, 100),
     12.0f, 12.0f, true},
    {&NetworkGraphs::receivedRate, 200, 0, 500, 200, 580, rgb(100, 255, 100), rgb(100, 255, 100),
     rgb(100, 255, 100), 12.0f, 12.0f, true},
    {&NetworkGraphs::sentDatagrams, 100, 250, 500, 450, 580, rgb(255, 200, 200), rgb(255, 200, 200),
     rgb(255, 200, 200), 12.0f, 100.0f, false},
    {&NetworkGraphs::receivedDatagrams, 100, 250, 500, 450, 580, rgb(200, 255, 200), rgb(200, 255, 200),
     rgb(200, 255, 200), 12.0f, 100.0f, false},
};

const uint32_t c_managerColours[c_streamManagerCount] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255),
                                                         rgb(255, 255, 0), rgb(100, 100, 100)};

const uint32_t c_kindColours[c_replicationCounterCount] = {
    rgb(0, 255, 0),     rgb(50, 255, 50),    rgb(255, 50, 50),    rgb(255, 0, 0),     rgb(0, 0, 255),
    rgb(100, 255, 100), rgb(255, 100, 100),  rgb(50, 50, 255),    rgb(255, 150, 150), rgb(100, 100, 255),
    rgb(150, 150, 255), rgb(150, 255, 150),  rgb(255, 0, 255),    rgb(255, 255, 255), rgb(255, 255, 255)};

class NetStatsModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
  bool shutdown() override {
    destroyNetworkGraphs();
    return true;
  }
};

StackedGraphLines* makeStacked(uint16_t series, int32_t top, int32_t bottom, const uint32_t* colours) {
  auto* graph = new StackedGraphLines(400, series);
  graph->setRect(500, top, 700, bottom);
  graph->setColors(colours);
  graph->setRange(0.0f, c_packetBitsMax);
  return graph;
}

// The feeders make all graphs when theirs is missing.
template <class G>
G* ensure(G* NetworkGraphs::*graph) {
  if (!(s_graphs.*graph)) createNetworkGraphs();
  return s_graphs.*graph;
}

}  // namespace

void addReplicationBits(uint32_t counter, uint32_t bits) {
  if (counter < c_replicationCounterCount) g_replicationBitCounters.bits[counter] += bits;
}

void countNetworkableRead(uint32_t& kindCounter, uint32_t bits) {
  kindCounter += bits;
  static const uint32_t* s_kinds[c_networkableKindSeries] = {};
  uint32_t series = c_networkableKindSeries - 1;
  for (uint32_t i = 0; i < c_networkableKindSeries; ++i) {
    if (!s_kinds[i]) s_kinds[i] = &kindCounter;
    if (s_kinds[i] == &kindCounter) {
      series = i;
      break;
    }
  }
  addReplicationBits(series, bits);
}

bool sampleReplicationCounters(std::array<float, c_replicationCounterCount>& record) {
  for (uint32_t i = 0; i < c_replicationCounterCount; ++i) {
    record[i] = static_cast<float>(g_replicationBitCounters.bits[i]);
    g_replicationBitCounters.bits[i] = 0;
  }
  return true;
}

const NetworkGraphs& networkGraphs() { return s_graphs; }

void createNetworkGraphs() {
  for (const LineGraphSetup& setup : c_lineGraphs) {
    if (s_graphs.*setup.graph) continue;
    auto* graph = new SimpleGraphLines(setup.samples);
    graph->setRect(setup.left, setup.top, setup.right, setup.bottom);
    graph->setColors(setup.within, setup.below, setup.above);
    graph->setThresholds(0.0f, setup.highThreshold);
    graph->setUseThresholdColors(true);
    graph->setRange(0.0f, setup.rangeMax);
    if (setup.seeded) graph->addSample(1.0f);
    s_graphs.*setup.graph = graph;
  }
  if (!s_graphs.streamManagers)
    s_graphs.streamManagers = makeStacked(c_streamManagerCount, 400, 480, c_managerColours);
  if (!s_graphs.replicatedKinds)
    s_graphs.replicatedKinds = makeStacked(c_replicationCounterCount, 500, 580, c_kindColours);
}

void updateNetworkGraphs() {
  for (const LineGraphSetup& setup : c_lineGraphs)
    if (SimpleGraphLines* graph = s_graphs.*setup.graph) graph->render();
  if (s_graphs.streamManagers) s_graphs.streamManagers->render();
  if (s_graphs.replicatedKinds) s_graphs.replicatedKinds->render();
}

void destroyNetworkGraphs() {
  for (const LineGraphSetup& setup : c_lineGraphs) {
    delete (s_graphs.*setup.graph);
    s_graphs.*setup.graph = nullptr;
  }
  delete s_graphs.streamManagers;
  delete s_graphs.replicatedKinds;
  s_graphs = NetworkGraphs{};
}

IModule* createNetStatsModule() { return new NetStatsModule(); }

void netGraphPacketReceived(uint32_t bits) {
  if (!g_showNetGraph) return;
  ensure(&NetworkGraphs::receivedSize)->addSample(static_cast<float>(bits));
}

void netGraphPacketRead(const std::array<uint32_t, c_streamManagerCount>& managerBits) {
  if (!g_showNetGraph) return;
  float perManager[c_streamManagerCount];
  for (uint32_t i = 0; i < c_streamManagerCount; ++i) perManager[i] = static_cast<float>(managerBits[i]);
  ensure(&NetworkGraphs::streamManagers)->addSamples(perManager);
  std::array<float, c_replicationCounterCount> record;
  sampleReplicationCounters(record);
  ensure(&NetworkGraphs::replicatedKinds)->addSamples(record.data());
}

void netGraphPacketSent(uint32_t bits, int32_t status) {
  if (!g_showNetGraph || status != 0) return;
  ensure(&NetworkGraphs::sentSize)->addSample(static_cast<float>(bits));
}

void netGraphOverlayFrame(const ConnectionStatistics& statistics) {
  if (!g_showNetGraph) return;
  ensure(&NetworkGraphs::sentRate)->addSample(statistics.bytesSentPerSecond * 0.001f);
  ensure(&NetworkGraphs::receivedRate)->addSample(statistics.bytesReceivedPerSecond * 0.001f);
  ensure(&NetworkGraphs::sentDatagrams)->addSample(statistics.datagramsSentPerSecond);
  ensure(&NetworkGraphs::receivedDatagrams)->addSample(statistics.datagramsReceivedPerSecond);
  updateNetworkGraphs();
}

}  // namespace orka::tes2::net
