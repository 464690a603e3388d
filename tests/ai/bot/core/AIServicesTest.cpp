// The small shared services of the AI: the single-instance rule, allocation
// checks, object adapters behind handles, and the utility curves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/core/AISingleInstance.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/UtilityCurves.h"
#include "engine/core/Debug.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;

namespace {

class IService : public AISingleInstance<IService> {
 public:
  virtual ~IService() = default;

 protected:
  IService() : AISingleInstance(this) {}
};
class Service final : public IService {};

TEST(AISingleInstance, ConstructorSetsAndDestructorClearsTheGlobal) {
  EXPECT_EQ(IService::instance(), nullptr);
  {
    Service first;
    EXPECT_EQ(IService::instance(), &first);
    {
      auto second = std::make_unique<Service>();
      EXPECT_EQ(IService::instance(), second.get());
      second.reset();
      EXPECT_EQ(IService::instance(), nullptr);
    }
    auto replacement = std::make_unique<Service>();
    {
      Service replaced;  // made and destroyed while the replacement is registered
    }
    EXPECT_EQ(IService::instance(), nullptr) << "the last constructed one was destroyed";

    auto newest = std::make_unique<Service>();
    replacement.reset();
    EXPECT_EQ(IService::instance(), newest.get()) << "an older instance's death leaves the newest registered";
  }
  EXPECT_EQ(IService::instance(), nullptr);
}

std::vector<std::string> g_errors;
void recordError(int, const std::string&, const std::string&, int line, const std::string&,
                 const std::string& message, const std::string& sourcePath) {
  g_errors.push_back(message + (sourcePath.empty() && line == 0 ? "" : " (with a location)"));
}

TEST(CheckAllocation, LogsOnlyANullResultAndAnswersItUnchanged) {
  tes2::setDebugHandler(tes2::DTError, recordError);
  g_errors.clear();
  int value = 0;
  EXPECT_EQ(checkAllocation(&value), &value);
  EXPECT_TRUE(g_errors.empty());
  EXPECT_EQ(checkAllocation(static_cast<int*>(nullptr)), nullptr);
  tes2::setDebugHandler(tes2::DTError, nullptr);
  EXPECT_EQ(g_errors, std::vector<std::string>{"AI::Allocation failed (with a location)"});
}


TEST(UtilityCurves, EvaluateNeverBelowZero) {
  struct Case {
    const UtilityCurve& curve;
    float x;
    float expected;
  };
  const UCConstant constant(0.25f);
  const UCLinear linear(2.0f, -1.0f);
  const UCXInverse inverse(1.0f, 1.0f, 1.0f, -0.25f);
  const UCXInverse pole(0.0f, 0.0f, 1.0f, 0.0f);
  const Case cases[] = {{constant, 99.0f, 0.25f}, {linear, 1.0f, 1.0f}, {linear, 0.25f, 0.0f},
                        {inverse, 1.0f, 0.25f},   {inverse, 7.0f, 0.0f}, {pole, 0.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve.evaluate(c.x), c.expected) << c.x;
}

}  // namespace
