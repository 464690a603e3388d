#pragma once
// Turns one bot's plan into text lines with a depth and an active flag each,
// in pre-order, for the AI debug renderer: a snapshot built at construction,
// read and destroyed in the same frame. It owns its nodes, not the plan.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orka::ks::ai {

class BAPStatement;
class IBot;

class PlanPrinter {
 public:
  // A null plan gives one node without text.
  PlanPrinter(const BAPStatement* plan, IBot& bot);
  // The plan's shape only: no condition is evaluated, so a trigger's text
  // leaves out its start condition. For a plan whose bot may have lost the
  // equipment its conditions point at (the interpreter checks that before it
  // runs a statement; a reader of the plan outside a step cannot).
  explicit PlanPrinter(const BAPStatement* plan);
  ~PlanPrinter();
  PlanPrinter(const PlanPrinter&) = delete;
  PlanPrinter& operator=(const PlanPrinter&) = delete;

  // Each appends one value per node, in the same order.
  void collectTexts(std::vector<std::string>& out) const;
  void collectDepths(std::vector<int32_t>& out) const;
  void collectActive(std::vector<int32_t>& out) const;
  // The statement each node stands for (null for the root of a null plan).
  void collectStatements(std::vector<const BAPStatement*>& out) const;

 private:
  struct Node {
    const BAPStatement* statement = nullptr;
    std::string text;
    int32_t depth = 0;
    int32_t active = 0;
    std::vector<std::unique_ptr<Node>> children;
  };
  void build(Node& node);
  Node& addChild(Node& parent, const BAPStatement* statement, int32_t active);
  template <class Visit>
  static void walk(const Node& node, Visit&& visit);

  const BAPStatement* m_plan;
  IBot* m_bot;
  Node m_root;
};

}  // namespace orka::ks::ai
