#pragma once
// The strategic AI's fixed tree of 41 weighted nodes (the temperature tree,
// node 0 its root) and the accumulator that an observation climbs through:
// each node on the way scales it, and the five top nodes keep a running sum
// and a running product.
#include <array>

#include "ai/bot/core/AIEnumerations.h"

namespace orka::ks::ai {

// One weight per node and, per node, one weight for each combat strength
// type of the inputs; all 1 unless set.
struct WeightTree {
  static constexpr int c_nodeCount = c_temperatureTreeNodeCount;
  static constexpr int c_inputCount = CSTNumberOfTypes;

  WeightTree() {
    nodeWeights.fill(1.0f);
    for (auto& row : inputWeights) row.fill(1.0f);
  }
  std::array<float, c_nodeCount> nodeWeights;
  std::array<std::array<float, c_inputCount>, c_nodeCount> inputWeights;
};

// The parent of a node of the tree; the root answers -1.
int weightTreeParent(int node);

class WeightTreeAccumulator {
 public:
  static constexpr int c_topNodes = 5;

  WeightTreeAccumulator() { reset(); }
  // Sums 0, products 1.
  void reset();
  // Feeds value in at node: below the top nodes it is scaled by each node's
  // weight on the way up; each top node on the way adds value times its
  // weight to its sum and multiplies its product by multiplier, then passes
  // the scaled value on. A node outside the tree changes nothing.
  void add(const WeightTree& tree, int node, float value, float multiplier);
  // add with the node's input weights applied: value = (row . inputs) * factor.
  void addWeighted(const WeightTree& tree, int node, const float inputs[WeightTree::c_inputCount], float factor,
                   float multiplier);

  float sum(int topNode) const { return m_sums[size_t(topNode)]; }
  float product(int topNode) const { return m_products[size_t(topNode)]; }

 private:
  std::array<float, c_topNodes> m_sums;
  std::array<float, c_topNodes> m_products;
};

}  // namespace orka::ks::ai
