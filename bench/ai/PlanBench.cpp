// A 40-node plan built, run for three steps and deleted, through the plan
// classes' pools against the global allocator (the same classes, made one
// word larger so that their pools pass them through); and the interpreter's
// table dispatch against each statement's own execute on one tree.
#include <cstdio>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BAPFlows.h"
#include "ai/actionplan/BAPStatements.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/planinterpreter/BAPInterpreter.h"
#include "ai/bot/bots/Bot.h"
#include "bench/common/RatioReport.h"

namespace orka::ks::ai {
namespace {

constexpr int c_plans = 100'000;
constexpr int c_steps = 3;

class BenchBot final : public IBot {
 public:
  IBAPInterpreter* interpreter = nullptr;
  IBAPInterpreter* getInterpreter() const override { return interpreter; }
};

// Runs every statement by its own execute.
class DirectInterpreter final : public IBAPInterpreter {
 public:
  bool interpret(BAPStatement* statement, IBot& bot, bool& ok, bool& finished) override {
    return statement->execute(bot, ok, finished);
  }
};

template <class T>
struct Pooled : T {
  using T::T;
};

// Another size than the pool's element: new and delete pass to the global allocator.
template <class T>
struct Plain : T {
  using T::T;
  void* extra = nullptr;
};

// Serial[Parallel[6 x If(Time, Scout, ChangeVehicle), 2 x While(Not(Time), Scout),
// 2 x Wait(Time)], InfoWrapper(Scout)]: 40 statements and conditions.
template <template <class> class Make>
BAPStatement* buildPlan() {
  auto* parallel = new Make<BAPFlowCParallel>(1, false);
  for (int i = 0; i < 6; ++i)
    parallel->addStatement(new Make<BAPFlowCIf>(new Make<BAPConTime>(1.0f, true, true), new Make<BAPICScout>(),
                                                new Make<BAPICChangeVehicle>(AIObjectHandle(i)), 1, true));
  for (int i = 0; i < 2; ++i)
    parallel->addStatement(
        new Make<BAPFlowCWhile>(new Make<BAPConNot>(new Make<BAPConTime>(1.0f, false, true)), new Make<BAPICScout>(), 1));
  for (int i = 0; i < 2; ++i) parallel->addStatement(new Make<BAPFlowCWait>(new Make<BAPConTime>(2.0f, true, true), 1));
  auto* root = new Make<BAPFlowCSerial>(1);
  root->addStatement(parallel);
  root->addStatement(new Make<BAPInfoWrapperNumber>(3, new Make<BAPICScout>(), 1));
  return root;
}

BAPInterpreter& selfRunningInterpreter() {
  static BAPInterpreter interpreter(31);
  for (int type = 0; type < 31; ++type) interpreter.activateDefault(BAPStatementType(type), BLLFull);
  return interpreter;
}

template <template <class> class Make>
void buildRunDelete(benchmark::State& state) {
  BenchBot bot;
  bot.interpreter = &selfRunningInterpreter();
  for (auto _ : state) {
    for (int i = 0; i < c_plans; ++i) {
      BAPStatement* root = buildPlan<Make>();
      root->take(&bot);
      for (int step = 0; step < c_steps; ++step) {
        bool ok = true;
        bool finished = false;
        bot.interpreter->interpret(root, bot, ok, finished);
      }
      BotScript::destroy(&bot, root);
    }
  }
  state.SetItemsProcessed(state.iterations() * c_plans);
}

void BM_PlanPooled(benchmark::State& state) { buildRunDelete<Pooled>(state); }
BENCHMARK(BM_PlanPooled)->Unit(benchmark::kMillisecond);

void BM_PlanPlainNewDelete(benchmark::State& state) { buildRunDelete<Plain>(state); }
BENCHMARK(BM_PlanPlainNewDelete)->Unit(benchmark::kMillisecond);

void runTree(benchmark::State& state, IBAPInterpreter& interpreter) {
  BenchBot bot;
  bot.interpreter = &interpreter;
  BAPStatement* root = buildPlan<Pooled>();
  root->take(&bot);
  for (auto _ : state) {
    for (int i = 0; i < c_plans; ++i) {
      bool ok = true;
      bool finished = false;
      interpreter.interpret(root, bot, ok, finished);
      benchmark::DoNotOptimize(finished);
    }
  }
  BotScript::destroy(&bot, root);
  state.SetItemsProcessed(state.iterations() * c_plans);
}

void BM_PlanStepInterpret(benchmark::State& state) { runTree(state, selfRunningInterpreter()); }
BENCHMARK(BM_PlanStepInterpret)->Unit(benchmark::kMillisecond);

void BM_PlanStepDirectExecute(benchmark::State& state) {
  DirectInterpreter direct;
  runTree(state, direct);
}
BENCHMARK(BM_PlanStepDirectExecute)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orka::ks::ai

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orka::bench::RateReporter reporter("items_per_second");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto rate = [&](const char* name) {
    auto found = reporter.rates.find(name);
    return found == reporter.rates.end() ? 0.0 : found->second;
  };
  const double pooled = rate("BM_PlanPooled");
  const double plain = rate("BM_PlanPlainNewDelete");
  const double table = rate("BM_PlanStepInterpret");
  const double direct = rate("BM_PlanStepDirectExecute");
  if (pooled > 0 && plain > 0)
    std::printf("pools: %.0f plans/s, new/delete: %.0f plans/s, ratio %.3f\n", pooled, plain, pooled / plain);
  if (table > 0 && direct > 0)
    std::printf("interpret: %.0f steps/s, direct execute: %.0f steps/s, ratio %.3f\n", table, direct,
                table / direct);
  benchmark::Shutdown();
  return 0;
}
