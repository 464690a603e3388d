#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameEventTestTypes.h"
#include "NetTestSupport.h"
#include "engine/net/BitStream.h"
#include "engine/net/DataTransferManager.h"
#include "tests/common/TempDir.h"

namespace orka::tes2::net {
namespace {

class DataTransferManagerTest : public orka::tes2::test::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    test::registerTestEvents();
    ASSERT_TRUE(dir.ok());
    receiver.setGameRoot(dir.at("game"));
  }
  int32_t write(uint32_t limit = 0) {
    stream.reset();
    stream.setLimit(limit);
    record = {};
    return sender.writePacket(stream, record, 0);
  }
  uint32_t count() const { return stream.data()[0]; }
  bool deliver() {
    std::vector<uint8_t> copy(stream.data(), stream.data() + stream.sizeInBytes());
    stream.loadForReading(copy.data(), uint32_t(copy.size()));
    return receiver.readPacket(stream);
  }
  // A section of one group holding the given chunks.
  bool feed(uint32_t group, const std::vector<DataChunk>& chunks) {
    BitStream section(1024);
    const uint8_t header[2] = {uint8_t(chunks.size()), uint8_t(group)};
    section.writeBits(header, 13);
    for (const DataChunk& chunk : chunks) chunk.write(section);
    std::vector<uint8_t> copy(section.data(), section.data() + section.sizeInBytes());
    stream.loadForReading(copy.data(), uint32_t(copy.size()));
    return receiver.readPacket(stream);
  }
  static DataChunk first(uint32_t kind, uint32_t total, const std::string& name = "") {
    DataChunk chunk;
    chunk.first = true;
    chunk.kind = kind;
    chunk.total = total;
    chunk.length = uint32_t(name.size());
    std::copy(name.begin(), name.end(), chunk.data);
    return chunk;
  }
  static DataChunk bytes(uint32_t length) {
    DataChunk chunk;
    chunk.length = length;
    for (uint32_t i = 0; i < length; ++i) chunk.data[i] = uint8_t(i);
    return chunk;
  }

  orka::test::TempDir dir{"net-data"};
  DataTransferManager sender, receiver;
  BitStream stream{1400};
  PacketRecord record;
};

std::vector<uint8_t> pattern(size_t n) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = uint8_t(i * 31 + 7);
  return out;
}

TEST_F(DataTransferManagerTest, MemoryItemArrivesByteExactInOneGroup) {
  DataItem item;
  item.data = pattern(300);
  sender.queueItem(item);
  // header, first chunk (kind, size, no name), then 128, 128 and 44 bytes
  EXPECT_EQ(write(), int32_t((13 + (1 + 3 + 32 + 8) + 3 * (1 + 8) + 300 * 8 + 7) / 8));
  EXPECT_EQ(count(), 4u);
  EXPECT_EQ((record.tracking2 >> 8) & 0x1f, 0u);
  EXPECT_EQ(sender.uploadCount(), 0u);
  ASSERT_TRUE(deliver());
  CompletedItem* done = receiver.popCompletedItem();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->kind, 3u);
  EXPECT_EQ(done->data, pattern(300));
  done->destroy();
  EXPECT_EQ(write(), 0) << "nothing left";
}

TEST_F(DataTransferManagerTest, FileItemLandsUnderDownloadsAndUnsafeNamesWriteNothing) {
  const std::string content(1000, 'k');
  const std::string source = dir.write("src/a.bin", content);
  const std::string absolute = dir.at("abs.bin");
  for (const std::string& name : {std::string("../x"), absolute, std::string("maps/a.bin")}) {
    DataItem item;
    item.kind = 0;
    item.name = name;
    item.data.assign(content.begin(), content.end());
    item.loaded = true;
    sender.queueItem(item);
  }
  for (int i = 0; i < 10 && sender.uploadCount(); ++i) {
    ASSERT_GT(write(), 0);
    ASSERT_TRUE(deliver());
    sender.packetDelivered(record, true);
  }
  CompletedItem* done = receiver.popCompletedItem();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->path, dir.at("game/Downloads/maps/a.bin"));
  done->destroy();
  EXPECT_EQ(receiver.popCompletedItem(), nullptr);
  EXPECT_EQ(orka::test::readWholeFile(dir.at("game/Downloads/maps/a.bin")), orka::test::readWholeFile(source));
  EXPECT_FALSE(std::filesystem::exists(dir.at("game/x")));
  EXPECT_FALSE(std::filesystem::exists(absolute));
  EXPECT_EQ(receiver.getError(), 0);
  for (const char* name : {"", "/etc/x", "C:x", "a/../../x", "a\\..\\x", "./x"})
    EXPECT_FALSE(DataTransferManager::isSafeDownloadName(name)) << name;
  EXPECT_TRUE(DataTransferManager::isSafeDownloadName("maps/a..b/c.bin"));
}

TEST_F(DataTransferManagerTest, ReceiverRefusesWhatDoesNotFitTheDownload) {
  ASSERT_TRUE(feed(0, {first(3, 10), bytes(4)}));
  ASSERT_TRUE(feed(1, {first(3, 5), bytes(6)}));
  EXPECT_EQ(errorLog().back(), "currentdownload item already active");
  ASSERT_TRUE(feed(2, {bytes(6), first(3, 2), bytes(5)}));
  CompletedItem* done = receiver.popCompletedItem();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->data, (std::vector<uint8_t>{0, 1, 2, 3, 0, 1, 2, 3, 4, 5}));
  done->destroy();
  done = receiver.popCompletedItem();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->data, (std::vector<uint8_t>{0, 1})) << "bytes beyond the size are dropped";
  done->destroy();
  EXPECT_EQ(errorLog().back(), "DataTransferManager, 3 bytes beyond the item's size dropped");
  ASSERT_TRUE(feed(3, {bytes(3)}));
  EXPECT_EQ(errorLog().back(), "DataTransferManager, continuation without a download dropped");
  ASSERT_TRUE(feed(4, {first(3, 0)}));
  done = receiver.popCompletedItem();
  ASSERT_NE(done, nullptr) << "an empty item completes with its first chunk";
  done->destroy();
  // A size beyond what a receiver holds starts no download; its bytes find none.
  ASSERT_TRUE(feed(5, {first(0, DataItem::c_maxDownloadSize + 1, "big.bin"), bytes(100)}));
  EXPECT_EQ(errorLog().back(), "DataTransferManager, continuation without a download dropped");
  ASSERT_TRUE(feed(6, {first(0, 0xffffffffu, "huge.bin")}));
  EXPECT_EQ(errorLog().back(), "DataTransferManager, refused download of 4294967295 bytes");
  EXPECT_EQ(receiver.popCompletedItem(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.at("game/Downloads")));
  EXPECT_EQ(receiver.getError(), 0);
}

TEST_F(DataTransferManagerTest, LostGroupIsResentWholeOrWaits) {
  DataItem item;
  item.data = pattern(300);
  sender.queueItem(item);
  const int32_t whole = write();
  ASSERT_GT(whole, 0);
  sender.packetDelivered(record, false);
  EXPECT_EQ(write(uint32_t(whole) - 1), 0) << "never sent in part";
  EXPECT_EQ(sender.getError(), 0);
  EXPECT_EQ(write(), whole);
  EXPECT_EQ(count(), 4u);
  ASSERT_TRUE(deliver());
  CompletedItem* done = receiver.popCompletedItem();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->data, pattern(300));
  done->destroy();
}

TEST_F(DataTransferManagerTest, MalformedSectionsAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"header cut", {0x01}},
      {"chunk cut", {0x01, 0x00, 0x01}},
      {"length over 128", {0x01, 0x00, 200 >> 2}},
  };
  for (const Case& c : cases) {
    DataTransferManager manager;
    BitStream in(64);
    in.loadForReading(c.bytes.data(), uint32_t(c.bytes.size()));
    EXPECT_FALSE(manager.readPacket(in)) << c.name;
    EXPECT_EQ(manager.getError(), 2) << c.name;
    EXPECT_FALSE(in.hasError()) << c.name;
  }
}

}  // namespace
}  // namespace orka::tes2::net
