#include "engine/core/RefCounted.h"

#include <gtest/gtest.h>

#include "engine/core/IBase.h"

using namespace orka::tes2;

namespace {

class IFirst : public IBase {
 public:
  virtual int first() = 0;
};

class ISecond : public IBase {
 public:
  virtual int second() = 0;
};

int g_destroyed = 0;

class Both final : public RefCounted<IFirst, ISecond> {
 public:
  IBase* queryInterface(InterfaceId) override { return static_cast<IFirst*>(this); }
  int first() override { return 1; }
  int second() override { return 2; }

 private:
  ~Both() override { ++g_destroyed; }
};

TEST(RefCounted, StartsWithTheCreatorsReferenceAndDeletesAtZero) {
  g_destroyed = 0;
  auto* object = new Both();
  EXPECT_EQ(object->addRef(), 2u);
  EXPECT_EQ(object->release(), 1u);
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_EQ(object->release(), 0u);
  EXPECT_EQ(g_destroyed, 1);
}

TEST(RefCounted, EveryInterfaceSharesOneCount) {
  g_destroyed = 0;
  auto* object = new Both();
  IFirst* first = object;
  ISecond* second = object;
  EXPECT_EQ(first->addRef(), 2u);
  EXPECT_EQ(second->addRef(), 3u);
  EXPECT_EQ(second->release(), 2u);
  EXPECT_EQ(first->release(), 1u);
  EXPECT_EQ(second->release(), 0u);  // the last reference through either interface destroys it once
  EXPECT_EQ(g_destroyed, 1);
}

}  // namespace
