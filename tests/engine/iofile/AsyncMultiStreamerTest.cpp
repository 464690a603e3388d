#include "engine/iofile/AsyncMultiStreamer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/io/MemoryStream.h"

using namespace orka::tes2;
using namespace orka::tes2::io;

namespace {

// A request that completes when the test says so.
class ManualRequest final : public RefCounted<IAsyncRequest> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IAsyncRequest ? this : nullptr;
  }
  bool isDone() override { return done; }
  bool wait(uint32_t) override { return done; }
  bool done = false;
  uint32_t bytes = 0;
};

// An asynchronous stream whose transfers stay pending until completed by hand;
// it refuses a transfer at a chosen offset.
class ManualAsyncStream final : public IAsyncStream {
 public:
  uint32_t addRef() override { return ++refCount; }
  uint32_t release() override { return --refCount; }
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IAsyncStream ? this : nullptr; }
  uint32_t read(void*, uint32_t) override { return 0; }
  uint32_t write(const void*, uint32_t) override { return 0; }
  bool skip(uint32_t) override { return false; }
  uint32_t bytesLeft() override { return 0; }
  IBasicStream* clone() override { return nullptr; }
  bool canRead() override { return true; }
  bool canWrite() override { return true; }
  IAsyncRequest* beginRead(void*, uint32_t offset, uint32_t n) override { return begin(offset, n, "r"); }
  IAsyncRequest* beginWrite(const void*, uint32_t offset, uint32_t n) override { return begin(offset, n, "w"); }
  uint32_t endRead(IAsyncRequest* r) override { return end(r, "R"); }
  uint32_t endWrite(IAsyncRequest* r) override { return end(r, "W"); }

  IAsyncRequest* begin(uint32_t offset, uint32_t n, const char* what) {
    log += std::string(what) + std::to_string(offset) + " ";
    if (offset == refuseOffset) return nullptr;
    auto* r = new ManualRequest();
    r->bytes = n;
    last = r;
    return r;
  }
  uint32_t end(IAsyncRequest* r, const char* what) {
    log += std::string(what) + " ";
    return static_cast<ManualRequest*>(r)->bytes;
  }
  uint32_t refCount = 1;
  uint32_t refuseOffset = UINT32_MAX;
  ManualRequest* last = nullptr;
  std::string log;
};

}  // namespace

TEST(AsyncMultiStreamer, QueueOverMemoryStreamIsDoneWhenStartReturns) {
  auto* memory = new MemoryStream();
  const char text[] = "0123456789abcdefghij";
  memory->write(text, 20);
  auto* streamer = new AsyncMultiStreamer();
  IStreamQueue* queue = streamer->createQueue(static_cast<IAsyncStream*>(memory));
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->queryInterface(IID_IAsyncRequest), queue);
  EXPECT_EQ(queue->queryInterface(IID_IStreamQueue), queue);

  char a[4], b[6], c[3];
  EXPECT_EQ(queue->addRead(a, 0, 4), 0);
  EXPECT_EQ(queue->addRead(b, 10, 6), 1);
  EXPECT_EQ(queue->addWrite("XYZ", 4, 3), 2);
  EXPECT_FALSE(queue->isDone());
  EXPECT_FALSE(queue->isRequestDone(0));  // not issued yet
  ASSERT_TRUE(queue->start());
  EXPECT_TRUE(queue->isDone());
  EXPECT_FALSE(queue->wait(1000));
  EXPECT_EQ(queue->getRequestResult(0), 4u);
  EXPECT_EQ(queue->getRequestResult(1), 6u);
  EXPECT_EQ(queue->getRequestResult(2), 3u);
  EXPECT_TRUE(queue->isRequestDone(2));
  EXPECT_EQ(std::string(a, 4), "0123");
  EXPECT_EQ(std::string(b, 6), "abcdef");
  EXPECT_EQ(std::memcmp(memory->getBuffer() + 4, "XYZ", 3), 0);

  EXPECT_EQ(queue->addRead(c, 0, 3), -1);
  EXPECT_EQ(queue->getRequestCount(), 3u);
  EXPECT_EQ(queue->getRequestResult(7), 0u);
  EXPECT_FALSE(queue->isRequestDone(7));

  EXPECT_EQ(streamer->removeQueue(queue), 0);
  EXPECT_EQ(streamer->queueCount(), 0u);
  queue->release();
  EXPECT_EQ(memory->release(), 0u);  // the queue gave its reference back
  streamer->release();
}

TEST(AsyncMultiStreamer, EmptyQueueNeverStartsOrFinishes) {
  ManualAsyncStream stream;
  auto* streamer = new AsyncMultiStreamer();
  IStreamQueue* queue = streamer->createQueue(&stream);
  EXPECT_FALSE(queue->start());
  EXPECT_FALSE(queue->isDone());
  streamer->update();
  EXPECT_FALSE(queue->isDone());
  EXPECT_EQ(streamer->createQueue(nullptr), nullptr);
  streamer->removeQueue(queue);
  queue->release();
  streamer->release();
  EXPECT_EQ(stream.refCount, 1u);
}

TEST(AsyncMultiStreamer, PendingTransfersAdvanceOnlyThroughUpdateOneAtATime) {
  ManualAsyncStream stream;
  auto* streamer = new AsyncMultiStreamer();
  IStreamQueue* queue = streamer->createQueue(&stream);
  char buffer[64];
  queue->addRead(buffer, 0, 10);
  queue->addWrite(buffer, 100, 20);
  queue->addRead(buffer, 200, 30);
  ASSERT_TRUE(queue->start());
  EXPECT_EQ(stream.log, "r0 ");
  EXPECT_FALSE(queue->isDone());
  EXPECT_FALSE(queue->isRequestDone(0));

  streamer->update();
  EXPECT_EQ(stream.log, "r0 ");  // still pending: nothing new issued
  stream.last->done = true;
  streamer->update();
  EXPECT_EQ(stream.log, "r0 R w100 ");
  EXPECT_EQ(queue->getRequestResult(0), 10u);
  EXPECT_TRUE(queue->isRequestDone(0));
  stream.last->done = true;
  streamer->update();
  stream.last->done = true;
  streamer->update();
  EXPECT_EQ(stream.log, "r0 R w100 W r200 R ");
  EXPECT_TRUE(queue->isDone());
  EXPECT_EQ(queue->getRequestResult(1), 20u);
  EXPECT_EQ(queue->getRequestResult(2), 30u);
  streamer->removeQueue(queue);
  queue->release();
  streamer->release();
}

TEST(AsyncMultiStreamer, RefusedTransferEndsQueueEarly) {
  ManualAsyncStream stream;
  stream.refuseOffset = 100;
  auto* streamer = new AsyncMultiStreamer();
  IStreamQueue* queue = streamer->createQueue(&stream);
  char buffer[64];
  queue->addRead(buffer, 0, 10);
  queue->addRead(buffer, 100, 20);
  queue->addRead(buffer, 200, 30);
  queue->start();
  stream.last->done = true;
  streamer->update();
  EXPECT_TRUE(queue->isDone());
  EXPECT_EQ(queue->getRequestResult(0), 10u);
  EXPECT_EQ(queue->getRequestResult(1), 0u);
  EXPECT_EQ(queue->getRequestResult(2), 0u);
  EXPECT_EQ(stream.log, "r0 R r100 ");
  streamer->removeQueue(queue);
  queue->release();
  streamer->release();
}

TEST(AsyncMultiStreamer, QueueAndStreamerMayGoInEitherOrder) {
  ManualAsyncStream stream;
  auto* streamer = new AsyncMultiStreamer();
  IStreamQueue* forgotten = streamer->createQueue(&stream);
  IStreamQueue* outliving = streamer->createQueue(&stream);
  forgotten->release();  // released without removeQueue: leaves the list
  EXPECT_EQ(streamer->queueCount(), 1u);
  streamer->update();
  streamer->release();
  outliving->release();  // after the streamer went
  EXPECT_EQ(stream.refCount, 1u);
}
