#include "engine/io/BufferedStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/MemoryStream.h"

using namespace orka::tes2;
using namespace orka::tes2::io;

namespace {

// A memory stream of `size` counting bytes wrapped in a buffered stream; the
// wrapper holds the only reference to the inner stream.
struct Wrapped {
  explicit Wrapped(uint32_t size) {
    inner = new MemoryStream();
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    if (size) inner->write(bytes.data(), size);
    inner->seek(SOBegin, 0);
    stream = wrapInBufferedStream(inner);
    inner->release();
  }
  ~Wrapped() { stream->release(); }
  IMemoryStream* inner;
  IStream* stream;
};

TEST(BufferedStreamTest, ReadsAheadAndReportsTheLogicalPosition) {
  Wrapped w(100000);
  uint8_t out[10];
  ASSERT_EQ(w.stream->read(out, 10), 10u);
  EXPECT_EQ(out[9], static_cast<uint8_t>(63));
  EXPECT_EQ(w.inner->tell(), 65536u);  // one read of a whole buffer
  EXPECT_EQ(w.stream->tell(), 10u);
  EXPECT_EQ(w.stream->bytesLeft(), 99990u);
  ASSERT_TRUE(w.stream->seek(SOCurrent, -5));
  EXPECT_EQ(w.stream->tell(), 5u);
  EXPECT_FALSE(w.stream->seek(SOCurrent, -6));
  EXPECT_EQ(w.stream->tell(), 5u);
  EXPECT_TRUE(w.stream->seek(SOEnd, -1));
  EXPECT_EQ(w.stream->read(out, 10), 1u);
  EXPECT_EQ(w.stream->read(out, 10), 0u);
  EXPECT_EQ(w.stream->getSize(), 100000u);
}

TEST(BufferedStreamTest, HoldingTenUnreadBytesTellsTenBeforeTheFile) {
  Wrapped w(65546);
  std::vector<uint8_t> out(65536);
  ASSERT_EQ(w.stream->read(out.data(), 65536), 65536u);  // a whole buffer bypasses it
  ASSERT_EQ(w.stream->read(out.data(), 0), 0u);
  uint8_t one;
  ASSERT_EQ(w.stream->read(&one, 0), 0u);
  ASSERT_TRUE(w.stream->seek(SOBegin, 65536));
  ASSERT_EQ(w.stream->read(&one, 1), 1u);
  EXPECT_EQ(w.inner->tell(), 65546u);
  EXPECT_EQ(w.stream->tell(), 65537u);
  EXPECT_TRUE(w.stream->skip(3));
  EXPECT_EQ(w.stream->tell(), 65540u);
  EXPECT_FALSE(w.stream->skip(100));
}

TEST(BufferedStreamTest, WritesArePassedOnBeforeReadsAndOnRelease) {
  auto* inner = new MemoryStream();
  IMemoryStream* memory = inner;
  memory->addRef();
  IStream* stream = wrapInBufferedStream(memory);
  memory->release();
  EXPECT_EQ(stream->write("abc", 3), 3u);
  EXPECT_EQ(memory->getSize(), 0u);
  EXPECT_EQ(stream->tell(), 3u);  // passes the waiting bytes on
  EXPECT_EQ(memory->getSize(), 3u);
  EXPECT_EQ(stream->write("de", 2), 2u);
  stream->release();
  EXPECT_EQ(memory->getSize(), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(memory->getBuffer()), 5), "abcde");
  memory->release();
}

TEST(BufferedStreamTest, FacesCloneAndBufferSize) {
  Wrapped w(10);
  auto* buffered = queryAs<IBufferedStream>(w.stream, IID_IBufferedStream);
  ASSERT_NE(buffered, nullptr);
  EXPECT_EQ(buffered->getBufferSize(), 65536u);
  buffered->setBufferSize(200000);
  EXPECT_EQ(buffered->getBufferSize(), 200000u);
  uint8_t out[4];
  EXPECT_EQ(w.stream->read(out, 4), 4u);
  EXPECT_EQ(w.stream->clone(), nullptr);
  auto* async = queryAs<IAsyncStream>(w.stream, IID_IAsyncStream);
  ASSERT_NE(async, nullptr);
  IAsyncRequest* request = async->beginRead(out, 2, 2);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(async->endRead(request), 2u);
  EXPECT_EQ(out[0], 14);
  request->release();
  EXPECT_TRUE(w.stream->canRead());
}

}  // namespace
