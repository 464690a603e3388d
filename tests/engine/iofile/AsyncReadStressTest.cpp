// The file worker thread completes reads that the game thread's streamer
// queues poll and end. These keep both sides busy for many rounds, and let
// queues and streams go while their reads are still queued or under way;
// scripts/tsan.sh runs them under ThreadSanitizer, which reports any access
// the two threads share unguarded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IoFileTestSupport.h"
#include "engine/io/FileInfo.h"
#include "engine/iofile/AsyncMultiStreamer.h"
#include "engine/iofile/Win32FileSystem.h"
#include "platform/sys/File.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using namespace orka::tes2::io::test;

namespace {

class AsyncReadStress : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    m_fileSystem = new Win32FileSystem();
    m_streamer = new AsyncMultiStreamer();
    for (int f = 0; f < c_files; ++f) {
      m_data.push_back(makeData(c_fileSize, unsigned(20 + f)));
      writeDiskFile(name(f), m_data.back());
    }
  }
  void TearDown() override {
    m_streamer->release();
    m_fileSystem->release();
    TempFolderTest::TearDown();
  }
  static std::string name(int f) { return "stream" + std::to_string(f) + ".bin"; }
  IAsyncStream* openAsync(int f) {
    IStream* stream = m_fileSystem->open(path(name(f)), FCOpenExisting, FARead, c_openAsync);
    if (!stream) return nullptr;
    // The caller's reference; a queue takes one of its own.
    return static_cast<IAsyncStream*>(stream->queryInterface(IID_IAsyncStream));
  }

  static constexpr int c_files = 4;
  static constexpr uint32_t c_fileSize = 64 * 1024;
  static constexpr uint32_t c_reads = 8;
  Win32FileSystem* m_fileSystem = nullptr;
  AsyncMultiStreamer* m_streamer = nullptr;
  std::vector<std::string> m_data;
};

// Every round, one queue per file with reads of different sizes and offsets;
// the game thread polls them through the streamer while the worker completes
// them, and each buffer then holds exactly its part of the file.
TEST_F(AsyncReadStress, CompletionsReachTheirQueuesWhileTheGameThreadPolls) {
  for (int round = 0; round < 150; ++round) {
    struct Read {
      uint32_t offset, size;
      std::vector<char> buffer;
    };
    std::vector<IStreamQueue*> queues;
    std::vector<std::vector<Read>> reads(c_files);
    for (int f = 0; f < c_files; ++f) {
      IAsyncStream* stream = openAsync(f);
      ASSERT_NE(stream, nullptr);
      IStreamQueue* queue = m_streamer->createQueue(stream);
      stream->release();
      ASSERT_NE(queue, nullptr);
      for (uint32_t r = 0; r < c_reads; ++r) {
        const uint32_t size = 600 + (uint32_t(round * 7 + f * 3) + r * 977) % 6000;
        const uint32_t offset = (uint32_t(round) * 131 + r * 4099) % (c_fileSize - size);
        reads[size_t(f)].push_back({offset, size, std::vector<char>(size, 0)});
      }
      for (Read& read : reads[size_t(f)]) ASSERT_GE(queue->addRead(read.buffer.data(), read.offset, read.size), 0);
      ASSERT_TRUE(queue->start());
      queues.push_back(queue);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allDone = [&] {
      for (IStreamQueue* queue : queues)
        if (!queue->isDone()) return false;
      return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) m_streamer->update();
    ASSERT_TRUE(allDone()) << "round " << round;
    for (int f = 0; f < c_files; ++f) {
      for (uint32_t r = 0; r < c_reads; ++r) {
        const Read& read = reads[size_t(f)][r];
        ASSERT_EQ(queues[size_t(f)]->getRequestResult(r), read.size) << "round " << round << " file " << f;
        ASSERT_EQ(std::memcmp(read.buffer.data(), m_data[size_t(f)].data() + read.offset, read.size), 0)
            << "round " << round << " file " << f << " read " << r;
      }
      m_streamer->removeQueue(queues[size_t(f)]);
      queues[size_t(f)]->release();
    }
  }
  EXPECT_EQ(m_streamer->queueCount(), 0u);
}

// The releasing side races the worker: a queue (and with it its stream) goes
// at a varying moment after its reads started, so the worker is about to take
// one, under way with it, or done. The memory is reused at once and must stay
// as the owner left it once a later read through the worker has come back.
TEST_F(AsyncReadStress, QueuesReleasedWhileTheWorkerReads) {
  const uint32_t size = c_fileSize / 2;
  for (int round = 0; round < 150; ++round) {
    auto buffer = std::make_unique<char[]>(size * 2);
    IAsyncStream* stream = openAsync(round % c_files);
    ASSERT_NE(stream, nullptr);
    IStreamQueue* queue = m_streamer->createQueue(stream);
    stream->release();
    ASSERT_EQ(queue->addRead(buffer.get(), 0, size), 0);
    ASSERT_EQ(queue->addRead(buffer.get() + size, size, size), 1);
    ASSERT_TRUE(queue->start());
    if (round % 3) std::this_thread::sleep_for(std::chrono::microseconds(round * 7 % 400));
    if (round % 2) m_streamer->update();
    queue->release();
    std::memset(buffer.get(), 0x5a, size * 2);

    // The worker takes transfers in order: once this read is back, nothing
    // of the released queue can still run.
    IAsyncStream* drain = openAsync((round + 1) % c_files);
    ASSERT_NE(drain, nullptr);
    std::vector<char> small(4096);
    IAsyncRequest* request = drain->beginRead(small.data(), 0, 4096);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(drain->endRead(request), 4096u);
    request->release();
    drain->release();
    ASSERT_EQ(std::count(buffer.get(), buffer.get() + size * 2, 0x5a), std::ptrdiff_t(size * 2)) << "round " << round;
  }
  EXPECT_EQ(m_streamer->queueCount(), 0u);
}

}  // namespace
