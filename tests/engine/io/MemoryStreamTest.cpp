#include "engine/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/io/StreamUtil.h"

using namespace orka::tes2;
using namespace orka::tes2::io;

namespace {

struct Released {
  void operator()(IBase* object) const { object->release(); }
};

IMemoryStream* filled(uint32_t size) {
  IMemoryStream* stream = new MemoryStream();
  std::vector<uint8_t> bytes(size);
  for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i);
  if (size) stream->write(bytes.data(), size);
  stream->seek(SOBegin, 0);
  return stream;
}

TEST(MemoryStreamTest, SeekFollowsTheSeekRule) {
  struct Case {
    int32_t origin, offset;
    bool ok;
    uint32_t position;
  } cases[] = {
      {SOEnd, -10, true, 90}, {SOEnd, 0, true, 100},    {SOEnd, -101, false, 50}, {SOEnd, 1, false, 50},
      {SOBegin, 100, true, 100}, {SOBegin, 101, false, 50}, {SOBegin, -1, false, 50},
      {SOCurrent, -50, true, 0}, {SOCurrent, 51, false, 50}, {7, 0, false, 50},
  };
  for (const Case& c : cases) {
    IMemoryStream* stream = filled(100);
    stream->seek(SOBegin, 50);
    EXPECT_EQ(stream->seek(c.origin, c.offset), c.ok) << c.origin << " " << c.offset;
    EXPECT_EQ(stream->tell(), c.position) << c.origin << " " << c.offset;
    stream->release();
  }
}

TEST(MemoryStreamTest, MaximumSizeRefusesAWholeWrite) {
  IMemoryStream* stream = filled(8);
  stream->seek(SOEnd, 0);
  stream->setMaxSize(10);
  const char bytes[3] = {1, 2, 3};
  EXPECT_EQ(stream->write(bytes, 3), 0u);
  EXPECT_EQ(stream->getSize(), 8u);
  EXPECT_EQ(stream->write(bytes, 2), 2u);
  EXPECT_EQ(stream->getSize(), 10u);
  stream->release();
}

TEST(MemoryStreamTest, GrowsGeometrically) {
  auto* stream = new MemoryStream();
  uint8_t bytes[150] = {};
  static_cast<IMemoryStream*>(stream)->write(bytes, 1);
  EXPECT_EQ(stream->capacity(), 2u);
  static_cast<IMemoryStream*>(stream)->write(bytes, 100);
  EXPECT_EQ(stream->capacity(), 202u);
  static_cast<IMemoryStream*>(stream)->write(bytes, 150);
  EXPECT_EQ(stream->capacity(), 404u);
  EXPECT_EQ(stream->getSize(), 251u);
  static_cast<IMemoryStream*>(stream)->release();
}

TEST(MemoryStreamTest, ReadSkipAndSetSize) {
  IMemoryStream* stream = filled(10);
  uint8_t out[20];
  EXPECT_EQ(stream->read(out, 4), 4u);
  EXPECT_EQ(out[3], 3);
  EXPECT_TRUE(stream->skip(100));
  EXPECT_EQ(stream->tell(), 10u);
  EXPECT_FALSE(stream->skip(1));
  EXPECT_EQ(stream->read(out, 20), 0u);
  stream->setSize(5);
  EXPECT_EQ(stream->tell(), 5u);
  stream->setSize(50);
  EXPECT_EQ(stream->getSize(), 50u);
  EXPECT_EQ(stream->getBuffer()[4], 4);
  stream->clear();
  EXPECT_EQ(stream->getSize(), 0u);
  EXPECT_EQ(stream->clone(), nullptr);
  stream->release();
}

TEST(MemoryStreamTest, AsyncFaceCompletesAtOnceAndRefusesOutsideTheData) {
  IMemoryStream* stream = filled(10);
  auto* async = queryAs<IAsyncStream>(stream, IID_IAsyncStream);
  ASSERT_NE(async, nullptr);
  uint8_t out[4] = {};
  IAsyncRequest* request = async->beginRead(out, 6, 4);
  ASSERT_NE(request, nullptr);
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->wait(0));
  EXPECT_EQ(async->endRead(request), 4u);
  EXPECT_EQ(out[0], 6);
  EXPECT_EQ(queryAs<IAsyncRequest>(request, IID_IAsyncRequest), request);
  request->release();
  EXPECT_EQ(async->beginRead(out, 7, 4), nullptr);
  EXPECT_EQ(async->beginWrite(out, 8, 4), nullptr);
  EXPECT_EQ(stream->tell(), 0u);
  // Both faces share one reference count.
  EXPECT_EQ(async->addRef(), 2u);
  EXPECT_EQ(stream->release(), 1u);
  async->release();
}

TEST(StreamUtilTest, Int32IsLittleEndian) {
  IMemoryStream* stream = new MemoryStream();
  EXPECT_EQ(StreamUtil::writeInt32(stream, 10005), 4u);
  ASSERT_EQ(stream->getSize(), 4u);
  const uint8_t expected[4] = {0x15, 0x27, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(stream->getBuffer(), expected, 4), 0);
  StreamUtil::writeFloat(stream, 1.5f);
  StreamUtil::writeByte(stream, 0xAB);
  stream->seek(SOBegin, 0);
  int32_t i = 0;
  float f = 0;
  uint8_t b = 0;
  EXPECT_EQ(StreamUtil::readInt32(stream, i), 4u);
  EXPECT_EQ(StreamUtil::readInt32(stream, f), 4u);
  EXPECT_EQ(StreamUtil::readByte(stream, b), 1u);
  EXPECT_EQ(i, 10005);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(b, 0xAB);
  stream->release();
}

TEST(StreamUtilTest, StringsAreLengthPrefixed) {
  IMemoryStream* stream = new MemoryStream();
  StreamUtil::writeString(stream, "abc");
  StreamUtil::writeString(stream, "");
  EXPECT_EQ(stream->getSize(), 11u);
  stream->seek(SOBegin, 0);
  std::string text = "x";
  StreamUtil::readString(stream, text);
  EXPECT_EQ(text, "abc");
  StreamUtil::readString(stream, text);
  EXPECT_EQ(text, "");
  stream->release();
}

// A length field followed by `characters` bytes.
IMemoryStream* stringStream(int32_t length, uint32_t characters) {
  IMemoryStream* stream = new MemoryStream();
  StreamUtil::writeInt32(stream, length);
  std::vector<char> bytes(characters, 'a');
  if (characters) stream->write(bytes.data(), characters);
  stream->seek(SOBegin, 0);
  return stream;
}

TEST(StreamUtilTest, SafeReadStringChecksLengthAndReads) {
  struct Case {
    int32_t length;
    uint32_t characters;
    bool ok;
  } cases[] = {
      {999999, 999999, true}, {1000000, 1000000, false}, {-1, 0, false},
      {0, 0, true},           {10, 9, false},            {5, 5, true},
  };
  for (const Case& c : cases) {
    IMemoryStream* stream = stringStream(c.length, c.characters);
    std::string text;
    EXPECT_EQ(SafeStreamUtil::readString(stream, text), c.ok) << c.length;
    if (c.ok) {
      EXPECT_EQ(text.size(), static_cast<size_t>(c.length));
    }
    stream->release();
  }
  IMemoryStream* shortStream = new MemoryStream();
  shortStream->write("ab", 2);
  shortStream->seek(SOBegin, 0);
  std::string text;
  EXPECT_FALSE(SafeStreamUtil::readString(shortStream, text));
  shortStream->release();
}

TEST(StreamUtilTest, SafeReadUInt32NeedsAllFourBytes) {
  // Two bytes are read away first, so "bytes left" is what counts, not the size.
  struct Case {
    uint32_t left;
    bool ok;
  } cases[] = {{5, true}, {4, true}, {3, false}, {0, false}};
  for (const Case& c : cases) {
    MemoryStream* stream = new MemoryStream();
    const uint8_t bytes[] = {0xEE, 0xEE, 0x01, 0x02, 0x03, 0x84, 0x05};
    stream->write(bytes, 2 + c.left);
    stream->seek(SOBegin, 2);
    uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(SafeStreamUtil::readUInt32(*stream, value), c.ok) << c.left;
    EXPECT_EQ(value, c.ok ? 0x84030201u : 0xDEADBEEFu) << c.left;
    EXPECT_EQ(stream->bytesLeft(), c.ok ? c.left - 4 : 0u) << c.left;
    stream->release();
  }
}

TEST(StreamUtilTest, PlainReadStringOfADamagedLengthReadsWhatIsThere) {
  IMemoryStream* stream = stringStream(0x7fffffff, 3);
  std::string text;
  EXPECT_EQ(StreamUtil::readString(stream, text), 3u);
  EXPECT_EQ(text, "aaa");
  stream->release();
}

}  // namespace

#include "engine/core/BoundingBox.h"

namespace {

TEST(StreamUtilTest, ReadBoundingBoxComputesBothRadii) {
  IMemoryStream* stream = new MemoryStream();
  const float values[6] = {1, 2, 2, 3, 4, 6};
  for (float v : values) StreamUtil::writeFloat(stream, v);
  stream->seek(SOBegin, 0);
  BoundingBox box;
  EXPECT_EQ(StreamUtil::readBoundingBox(stream, box), 24u);
  EXPECT_EQ(box.min, Vec3(1, 2, 2));
  EXPECT_EQ(box.max, Vec3(3, 4, 6));
  EXPECT_FLOAT_EQ(box.radius, std::sqrt(9.0f + 16.0f + 36.0f));
  EXPECT_FLOAT_EQ(box.centreRadius, std::sqrt(1.0f + 1.0f + 4.0f));
  EXPECT_EQ(box.dirty, 0);
  EXPECT_EQ(box.getCorner(5), Vec3(3, 2, 6));
  BoundingBox untouched;
  EXPECT_EQ(StreamUtil::readBoundingBox(stream, untouched), 0u);
  EXPECT_EQ(untouched.dirty, 1);
  stream->release();
}

}  // namespace
