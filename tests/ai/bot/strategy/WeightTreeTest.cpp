// The weight tree accumulator: values climb from their node to the root.
#include <gtest/gtest.h>

#include "ai/bot/strategy/Strategy.h"
#include "ai/bot/strategy/WeightTree.h"

namespace orka::ks::ai {
namespace {

void expectState(const WeightTreeAccumulator& acc, const float (&sums)[5], const float (&products)[5]) {
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(acc.sum(k), sums[k]) << "sum " << k;
    EXPECT_FLOAT_EQ(acc.product(k), products[k]) << "product " << k;
  }
}

TEST(WeightTreeTest, UnitWeightsFeedOnlyTheTopNodesOnThePath) {
  const WeightTree tree;
  struct Case {
    int node;
    float sums[5];
    float products[5];
  } cases[] = {
      {39, {2, 0, 2, 0, 0}, {0.5f, 1, 0.5f, 1, 1}},     // 39 -> 38 -> 6 -> 2 -> 0
      {0, {2, 0, 0, 0, 0}, {0.5f, 1, 1, 1, 1}},         // the root alone
      {21, {2, 2, 0, 2, 0}, {0.5f, 0.5f, 1, 0.5f, 1}},  // 21 -> 13 -> 3 -> 1 -> 0
      {27, {2, 2, 0, 0, 2}, {0.5f, 0.5f, 1, 1, 0.5f}},  // 27 -> 15 -> 4 -> 1 -> 0
      {41, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}},           // outside the tree
      {-1, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    WeightTreeAccumulator acc;
    acc.add(tree, c.node, 2.0f, 0.5f);
    expectState(acc, c.sums, c.products);
  }
}

TEST(WeightTreeTest, EveryNodeOnThePathScalesTheValue) {
  WeightTree tree;
  const float w21 = 2, w13 = 3, w3 = 5, w1 = 7, w0 = 11;
  tree.nodeWeights[21] = w21;
  tree.nodeWeights[13] = w13;
  tree.nodeWeights[3] = w3;
  tree.nodeWeights[1] = w1;
  tree.nodeWeights[0] = w0;
  tree.nodeWeights[2] = 100;  // off the path
  WeightTreeAccumulator acc;
  const float v = 0.5f;
  acc.add(tree, 21, v, 2.0f);
  expectState(acc, {v * w21 * w13 * w3 * w1 * w0, v * w21 * w13 * w3 * w1, 0, v * w21 * w13 * w3, 0}, {2, 2, 1, 2, 1});
  acc.reset();
  expectState(acc, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1});
}

TEST(WeightTreeTest, AddWeightedAppliesTheNodesInputWeights) {
  WeightTree tree;
  tree.inputWeights[33] = {4, 5, 6, 7, 8, 9};
  WeightTreeAccumulator acc;
  const float first[6] = {1, 0, 0, 0, 0, 0};
  acc.addWeighted(tree, 33, first, 3.0f, 1.0f);
  EXPECT_FLOAT_EQ(acc.sum(2), 3 * 4);
  const float all[6] = {1, 1, 1, 1, 1, 1};
  acc.addWeighted(tree, 33, all, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(acc.sum(2), 12 + 39);
  EXPECT_FLOAT_EQ(acc.sum(0), 12 + 39);
}

TEST(WeightTreeTest, ParentsFollowTheFixedShape) {
  const int expected[][2] = {{0, -1}, {2, 0},  {4, 1},  {9, 3},  {13, 3},  {16, 8},  {28, 15},
                             {29, 5}, {32, 5}, {33, 6}, {38, 6}, {39, 38}, {40, 38}, {41, -1}};
  for (const auto& e : expected) EXPECT_EQ(weightTreeParent(e[0]), e[1]) << e[0];
}

TEST(WeightTreeTest, AStrategysTreeModifiersAreItsWeightTree) {
  Strategy strategy("Rush");
  strategy.setTreeModifier(TemperatureTreeNode(5), 2.5f);
  strategy.setTreeModifierCombatStrength(TemperatureTreeNode(7), CSTAir, 0.25f);
  const WeightTree& table = strategy.getModifierTable();
  EXPECT_FLOAT_EQ(table.nodeWeights[5], 2.5f);
  EXPECT_FLOAT_EQ(table.nodeWeights[6], 1.0f);
  EXPECT_FLOAT_EQ(table.inputWeights[7][CSTAir], 0.25f);
  EXPECT_FLOAT_EQ(table.inputWeights[7][CSTInfantry], 1.0f);
}

}  // namespace
}  // namespace orka::ks::ai
