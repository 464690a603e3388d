#include <sstream>
#include <vector>

#include "EventTestSupport.h"
#include "engine/core/StandardMemoryPool.h"
#include "game/events/GameEventTypes.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"

namespace orka::ks {
namespace {

using tes2::StandardMemoryPool;
using tes2::net::GameEvent;
using tes2::net::GameEventRegistry;

class EventPoolTest : public test::EventTest {};

TEST_F(EventPoolTest, RegistrationCreatesOnePoolOfTwoHundredFiftySixByteBlocks) {
  auto* pool = dynamic_cast<StandardMemoryPool*>(tes2::net::gameEventPool());
  ASSERT_NE(pool, nullptr) << "made through createMemoryPool's default class";
  EXPECT_EQ(pool->blockSize(), 256u);
  EXPECT_EQ(pool->blockCount(), 1024u);

  // A second run keeps every first creator and the pool, with one message per type.
  auto* creator = GameEventRegistry::instance().getCreator(GEScoreMsg::c_type);
  registerAllTypes();
  EXPECT_EQ(tes2::net::gameEventPool(), pool);
  EXPECT_EQ(GameEventRegistry::instance().getCreator(GEScoreMsg::c_type), creator);
  const std::vector<std::string> log = errorLog();
  ASSERT_EQ(log.size(), 47u);
  for (const std::string& line : log) EXPECT_EQ(line, "attempting to register an already registred type");

  tes2::net::GameEventCreatorOf<GEScoreMsg> other;
  EXPECT_FALSE(GameEventRegistry::instance().registerType(GEScoreMsg::c_type, &other));
  EXPECT_EQ(GameEventRegistry::instance().getCreator(GEScoreMsg::c_type), creator);
}

TEST_F(EventPoolTest, ThousandTwentyFifthEventComesFromAnOverflowPool) {
  auto* pool = dynamic_cast<StandardMemoryPool*>(tes2::net::gameEventPool());
  ASSERT_NE(pool, nullptr);
  const uint32_t inUse = pool->usedCount();
  auto* creator = GameEventRegistry::instance().getCreator(GESetLevel::c_type);
  std::vector<GameEvent*> live;
  for (int i = 0; i < 1025; ++i) {
    live.push_back(creator->create());
    ASSERT_NE(live.back(), nullptr) << i;
  }
  EXPECT_EQ(pool->usedCount(), 1024u);
  ASSERT_NE(pool->overflowPool(), nullptr);
  EXPECT_TRUE(pool->overflowPool()->ownsAddress(live.back()));
  for (GameEvent* event : live) event->destroy();
  EXPECT_EQ(pool->usedCount(), inUse);
}

TEST_F(EventPoolTest, WithoutAPoolCreatorsSayMemErrAndAnswerNull) {
  tes2::IMemoryPool* pool = tes2::net::gameEventPool();
  tes2::net::setGameEventPool(nullptr);
  auto* creator = GameEventRegistry::instance().getCreator(GEAckEvent::c_type);
  GameEvent* made = creator->create();
  GameEvent* copy = creator->clone(GEAckEvent(1));
  tes2::net::setGameEventPool(pool);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(errorLog(), (std::vector<std::string>{"mem err", "mem err"}));
}

TEST_F(EventPoolTest, TypeNamesAndIndependentClones) {
  for (uint32_t type : {0u, 1u, 22u, 62u, 63u, 200u}) {
    std::ostringstream out;
    EXPECT_EQ(&tes2::net::writeGameEventTypeName(out, type), &out);
    EXPECT_EQ(out.str(), "GENone") << type;
  }
  std::ostringstream out;
  tes2::net::writeGameEventTypeName(out, 61) << "|";
  tes2::net::writeGameEventTypeName(out, 42);
  EXPECT_EQ(out.str(), "GERemoteCommand|GEScoreMsg");

  GEScoreMsg source(3, 1, 2, 77, 9);
  source.id = 5;
  GameEvent* copy = GameEventRegistry::instance().getCreator(GEScoreMsg::c_type)->clone(source);
  ASSERT_NE(copy, nullptr);
  source.detail = 100;
  source.playerId = 8;
  auto* clone = static_cast<GEScoreMsg*>(copy);
  EXPECT_EQ(clone->detail, 9);
  EXPECT_EQ(clone->playerId, 1);
  EXPECT_EQ(clone->weaponTemplateId, 77u);
  EXPECT_EQ(clone->next, nullptr);
  copy->destroy();
}

}  // namespace
}  // namespace orka::ks
