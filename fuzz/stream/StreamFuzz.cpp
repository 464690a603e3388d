// SafeStreamUtil and StreamUtil reads over a memory stream holding the
// fuzzer's bytes: the first byte picks the sequence of reads, so lengths,
// counts and truncations come from the input as they would from a file.
#include <cstdint>
#include <string>

#include "engine/io/MemoryStream.h"
#include "engine/io/StreamUtil.h"
#include "fuzz/common/FuzzSupport.h"

using namespace orka::tes2::io;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  if (size == 0) return 0;
  uint32_t plan = data[0];
  auto* memory = new MemoryStream();
  IStream* stream = memory;
  stream->write(data + 1, static_cast<uint32_t>(size - 1));
  stream->seek(SOBegin, 0);
  const uint32_t total = stream->getSize();

  // Two bits per read, cycled until the stream runs dry or stops moving.
  for (int step = 0; step < 64 && stream->bytesLeft() > 0; ++step) {
    uint32_t before = stream->tell();
    std::string text;
    switch ((plan >> (2 * (step % 4))) & 3) {
      case 0: {
        bool ok = SafeStreamUtil::readString(stream, text);
        if (ok && text.size() >= 1000000) __builtin_trap();
        if (text.size() > total) __builtin_trap();
        break;
      }
      case 1: {
        StreamUtil::readString(stream, text);
        if (text.size() > total) __builtin_trap();
        break;
      }
      case 2: {
        int32_t i = 0;
        int64_t l = 0;
        uint8_t b = 0;
        float f = 0;
        StreamUtil::readInt32(stream, i);
        StreamUtil::readInt64(stream, l);
        StreamUtil::readByte(stream, b);
        StreamUtil::readInt32(stream, f);
        break;
      }
      case 3: {
        uint32_t length = 0;
        if (StreamUtil::readInt32(stream, length) == 4) {
          uint32_t got = StreamUtil::readChunked(stream, text, length);
          if (got != text.size() || got > length) __builtin_trap();
        }
        break;
      }
    }
    if (stream->tell() < before || stream->tell() > total) __builtin_trap();
  }
  stream->release();
  return 0;
}
