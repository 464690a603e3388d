#pragma once
// The object world of the game's networkables: objects made from templates,
// the game kinds' factories set, a descriptor manager for the received
// carried flag, and networkables attached the way an object attaches its own.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/BitStream.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/world/IObject.h"
#include "game/net/SoldierNetworkables.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/objects/bundles/ObjectWorld.h"
#include "tests/engine/net/ReplicationPair.h"

namespace orka::ks::test {

using namespace tes2::net::test;

class GameNetWorld : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    registerSoldierNetworkables();
    tes2::net::createNetworkablePools();
    tes2::net::g_networkDescriptorManager = &descriptors;
  }
  void TearDown() override {
    tes2::net::g_networkDescriptorManager = nullptr;
    ObjectWorld::TearDown();
  }

  // A new networkable of the kind bound to the object, which holds it as its
  // networkable component and releases it when destroyed.
  template <class Kind>
  static Kind* attachNew(tes2::world::IObject* object) {
    auto* kind = static_cast<Kind*>(tes2::net::createNetworkable<Kind>(tes2::net::CINetworkable, nullptr));
    if (!kind) return nullptr;
    EXPECT_TRUE(kind->attach(object));
    object->setComponent(tes2::world::CINetworkable, kind);
    kind->release();
    return kind;
  }

  // Writes the newest snapshot with the mask, without capturing.
  static Update writeOnly(tes2::net::Networkable& server, uint32_t mask, uint32_t capacity = 256) {
    tes2::net::BitStream stream(capacity);
    Update u;
    u.written = server.write(stream, nullptr, mask, 2);
    u.bits = stream.writePosition();
    u.bytes.assign(stream.data(), stream.data() + stream.sizeInBytes());
    return u;
  }

  static void deliverWith(const Update& u, tes2::net::Networkable& client, float timeMs, bool reset) {
    tes2::net::BitStream stream(1500);
    stream.loadForReading(u.bytes.data(), static_cast<uint32_t>(u.bytes.size()));
    client.read(stream, timeMs, reset, nullptr);
  }

  static bool logged(const tes2::test::LogCapture& log, const std::string& text) {
    const std::vector<std::string> texts = log.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  tes2::net::NetworkDescriptorManager descriptors;
};

}  // namespace orka::ks::test
