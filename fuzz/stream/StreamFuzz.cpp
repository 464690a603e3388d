// SafeStreamUtil and StreamUtil reads over the fuzzer's bytes: the first byte
// picks the sequence of reads, so lengths, counts and truncations come from
// the input as they would from a file. The same reads run once on a memory
// stream and once through a buffered stream (buffer size from the second
// byte) around another, and must read the same values.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/io/BufferedStream.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/StreamUtil.h"
#include "fuzz/common/FuzzSupport.h"

using namespace orka::tes2::io;

namespace {

// Runs the reads of plan on stream; returns what they read, as text.
std::string runPlan(IStream* stream, uint8_t plan, uint32_t total) {
  std::string transcript;
  // Two bits per read, cycled until the stream runs dry.
  for (int step = 0; step < 64 && stream->bytesLeft() > 0; ++step) {
    uint32_t before = stream->tell();
    std::string text;
    switch ((plan >> (2 * (step % 4))) & 3) {
      case 0: {
        bool ok = SafeStreamUtil::readString(stream, text);
        if (ok && text.size() >= 1000000) __builtin_trap();
        transcript += (ok ? "S" : "s") + text;
        break;
      }
      case 1:
        StreamUtil::readString(stream, text);
        transcript += "U" + text;
        break;
      case 2: {
        int32_t i = 0;
        int64_t l = 0;
        uint8_t b = 0;
        float f = 0;
        uint32_t got = StreamUtil::readInt32(stream, i) + StreamUtil::readInt64(stream, l) +
                       StreamUtil::readByte(stream, b) + StreamUtil::readInt32(stream, f);
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        transcript += "N" + std::to_string(got) + ":" + std::to_string(i) + "," + std::to_string(l) + "," +
                      std::to_string(b) + "," + std::to_string(bits);
        break;
      }
      case 3: {
        uint32_t length = 0;
        if (StreamUtil::readInt32(stream, length) == 4) {
          uint32_t got = StreamUtil::readChunked(stream, text, length);
          if (got != text.size() || got > length) __builtin_trap();
        }
        transcript += "C" + text;
        break;
      }
    }
    if (text.size() > total) __builtin_trap();
    if (stream->tell() < before || stream->tell() > total) __builtin_trap();
    transcript += "@" + std::to_string(stream->tell()) + ";";
  }
  return transcript;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  if (size < 2) return 0;
  const uint8_t plan = data[0];
  const uint32_t bufferSize = 1u + data[1] * 61u;
  const uint32_t total = static_cast<uint32_t>(size - 2);

  auto* direct = new MemoryStream();
  IStream* directStream = direct;
  directStream->write(data + 2, total);
  directStream->seek(SOBegin, 0);
  std::string expected = runPlan(directStream, plan, total);
  directStream->release();

  auto* inner = new MemoryStream();
  IStream* innerStream = inner;
  innerStream->write(data + 2, total);
  innerStream->seek(SOBegin, 0);
  auto* buffered = new BufferedStream();
  buffered->setStream(innerStream);
  buffered->setBufferSize(bufferSize);
  innerStream->release();
  std::string through = runPlan(static_cast<IStream*>(buffered), plan, total);
  buffered->release();
  if (through != expected) __builtin_trap();  // the buffer changed what was read
  return 0;
}
