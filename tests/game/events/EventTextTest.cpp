#include <string>

#include "EventTestSupport.h"
#include "game/events/ObjectEvents.h"
#include "game/events/SessionEvents.h"

namespace orka::ks {
namespace {

using tes2::net::BitStream;
using tes2::net::GameEvent;
using tes2::net::GameEventRegistry;

class EventTextTest : public test::EventTest {
 protected:
  // The event as the other side reads it (the caller destroys it).
  template <class T>
  T* received(T& sent) {
    BitStream out(256), in(256);
    EXPECT_TRUE(sent.write(out));
    test::loadInto(in, out);
    in.readUInt(GameEvent::c_typeBits);
    auto* event = static_cast<T*>(GameEventRegistry::instance().getCreator(T::c_type)->create());
    EXPECT_TRUE(event->read(in));
    return event;
  }
};

TEST_F(EventTextTest, ServerInfoIdentifiersAreCutToFifteenWithAMessage) {
  GEServerInfoEvent fits(std::string(15, 'g'), "mod", "map");
  EXPECT_TRUE(errorLog().empty());

  const std::string sixteen = "abcdefghijklmnop";
  GEServerInfoEvent info(sixteen, "m", std::string(20, 'p'));
  EXPECT_EQ(errorLog(), (std::vector<std::string>{"gameId to long " + sixteen, "mapId to long " + std::string(20, 'p')}));
  GEServerInfoEvent* got = received(info);
  EXPECT_STREQ(got->gameId, "abcdefghijklmno");
  EXPECT_EQ(got->gameIdLength, 15);
  EXPECT_STREQ(got->modId, "m");
  got->destroy();

  clearLog();
  GEServerInfoEvent modLong("g", std::string(16, 'd'), "m");
  EXPECT_EQ(errorLog(), std::vector<std::string>{"modId to long " + std::string(16, 'd')});
}

TEST_F(EventTextTest, ServerNameIsCutToThirtyOneWithAMessage) {
  GEServerInfoEvent2 fits(std::string(31, 's'));
  EXPECT_TRUE(errorLog().empty());
  EXPECT_EQ(fits.length, 31);

  const std::string name(32, 'n');
  GEServerInfoEvent2 cut(name);
  EXPECT_EQ(errorLog(), std::vector<std::string>{"serverName to long " + name});
  GEServerInfoEvent2* got = received(cut);
  EXPECT_EQ(std::string(got->serverName), std::string(31, 'n'));
  got->destroy();
}

TEST_F(EventTextTest, LongTextsAreCutAndCountedAsTheFormatSays) {
  GEMap map(true, std::string(70, 'x'));
  EXPECT_EQ(map.length, 63);
  GEMap* gotMap = received(map);
  EXPECT_EQ(gotMap->text(), std::string(63, 'x'));
  EXPECT_TRUE(gotMap->listed);
  gotMap->destroy();

  GEWelcomeLine empty(0, "");
  EXPECT_EQ(empty.count, 1u);
  GEWelcomeLine* gotLine = received(empty);
  EXPECT_EQ(gotLine->line(), "");
  EXPECT_EQ(gotLine->count, 1u);
  gotLine->destroy();

  GESetPlayerName name(4, std::string(40, 'q'));
  EXPECT_EQ(name.count, 33u);
  GESetPlayerName* gotName = received(name);
  EXPECT_EQ(gotName->playerName(), std::string(32, 'q'));
  EXPECT_EQ(gotName->playerId, 4);
  gotName->destroy();
  EXPECT_EQ(GESetPlayerName(1, "").count, 1u);

  GECreatePlayer request(std::string(40, 'r'), 1);
  EXPECT_EQ(request.playerName(), std::string(31, 'r'));

  // A text stops at its first zero.
  GEMap zero(false, std::string("ab\0cd", 5));
  EXPECT_EQ(zero.length, 2);
}

TEST_F(EventTextTest, RemoteCommandKeepsEightPasswordCharactersAndTheWholeCommand) {
  GERemoteCommand full("12345678", "x");
  GERemoteCommand* got = received(full);
  EXPECT_EQ(got->password(), "12345678");
  EXPECT_EQ(got->command(), "x");
  got->destroy();

  GERemoteCommand longer("123456789", "kick 3");
  EXPECT_EQ(longer.password(), "12345678");
  EXPECT_EQ(longer.command(), "kick 3");
  GERemoteCommand shorter("pw", std::string(63, 'c'));
  EXPECT_EQ(shorter.password(), "pw");
  EXPECT_EQ(shorter.command(), std::string(63, 'c'));
}

TEST_F(EventTextTest, FixedAreasAlwaysEndInAZero) {
  // A peer's 64 bytes without a zero cannot run a text past its area.
  BitStream out(256), in(256);
  for (int i = 0; i < 64; ++i) out.writeUInt('z', 8);
  test::loadInto(in, out);
  GEClientName name;
  ASSERT_TRUE(name.read(in));
  EXPECT_EQ(std::string(name.name), std::string(63, 'z'));
}

}  // namespace
}  // namespace orka::ks
