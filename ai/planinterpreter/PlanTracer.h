#pragma once
// A bot's plan-debugging companion: the statements now running, and two
// tables (before and after a step) that name statements whose debug text is
// logged. The bot owns it while plan tracing is on. Main thread only.
#include <cstdint>
#include <list>
#include <map>

namespace orka::ks::ai {

class BAPStatement;

class PlanTracer {
 public:
  struct Rule {
    int32_t detail = 0;
    int32_t botFilter = -1;  // -1: every bot
  };

  virtual ~PlanTracer() = default;

  // Phase 0 before a step, 1 after it. When the phase's table names the
  // statement for this bot, its debug text is logged at error level when the
  // smallest of the rule's detail, the limit and the cap is exactly 2.
  void report(int32_t levelLimit, const BAPStatement* statement, int32_t phase, int32_t botIndex);
  // Empties both tables.
  void clear();
  virtual bool isEnabled() const { return true; }

  // A running statement is held once, however many steps it runs.
  void beginStatement(const BAPStatement* statement);
  // Removes that statement; false when it is not running.
  bool endStatement(const BAPStatement* statement);
  const std::list<const BAPStatement*>& getRunning() const { return m_running; }
  bool isRunning(const BAPStatement* statement) const;
  // The bot's plan was replaced: what ran of the old one is gone with it.
  void clearRunning() { m_running.clear(); }

  int32_t getDetailCap() const { return m_detailCap; }
  // For debugging tools: names a statement in the table of a phase.
  void setRule(int32_t phase, const BAPStatement* statement, Rule rule);

 private:
  std::map<const BAPStatement*, Rule> m_before;
  std::map<const BAPStatement*, Rule> m_after;
  std::list<const BAPStatement*> m_running;
  int32_t m_detailCap = 3;
};

}  // namespace orka::ks::ai
