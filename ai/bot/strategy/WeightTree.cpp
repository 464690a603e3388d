#include "ai/bot/strategy/WeightTree.h"

namespace orka::ks::ai {

namespace {

constexpr int c_parents[WeightTree::c_nodeCount] = {
    -1, 0,  0,  1,  1,  2,  2,  3,  4,  3,   // 0-9
    4,  7,  7,  3,  8,  4,  8,  11, 11, 12,  // 10-19
    12, 13, 13, 14, 14, 16, 16, 15, 15, 5,   // 20-29
    5,  5,  5,  6,  6,  6,  6,  6,  6,  38,  // 30-39
    38,                                      // 40
};

}  // namespace

int weightTreeParent(int node) { return node >= 0 && node < WeightTree::c_nodeCount ? c_parents[node] : -1; }

void WeightTreeAccumulator::reset() {
  m_sums.fill(0.0f);
  m_products.fill(1.0f);
}

void WeightTreeAccumulator::add(const WeightTree& tree, int node, float value, float multiplier) {
  if (node < 0 || node >= WeightTree::c_nodeCount) return;
  while (node >= c_topNodes) {
    value *= tree.nodeWeights[size_t(node)];
    node = c_parents[node];
  }
  for (;;) {
    const float scaled = value * tree.nodeWeights[size_t(node)];
    m_sums[size_t(node)] += scaled;
    m_products[size_t(node)] *= multiplier;
    if (node == 0) return;
    value = scaled;
    node = c_parents[node];
  }
}

void WeightTreeAccumulator::addWeighted(const WeightTree& tree, int node, const float inputs[WeightTree::c_inputCount],
                                        float factor, float multiplier) {
  if (node < 0 || node >= WeightTree::c_nodeCount) return;
  float value = 0.0f;
  for (int i = 0; i < WeightTree::c_inputCount; ++i) value += tree.inputWeights[size_t(node)][size_t(i)] * inputs[i];
  add(tree, node, value * factor, multiplier);
}

}  // namespace orka::ks::ai
