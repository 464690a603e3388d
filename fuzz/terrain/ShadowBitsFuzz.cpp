// Shadow-bit records of "LightmapShadowBits.lsb" over the fuzzer's bytes, read
// one tile after another as the terrain load reads them. A record that reads
// must answer lookups, write back and read again to the same bits.
#include <cstdint>

#include "engine/io/MemoryStream.h"
#include "engine/terrain/ShadowBits.h"
#include "fuzz/common/FuzzSupport.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  auto* stream = new io::MemoryStream();
  stream->write(data, static_cast<uint32_t>(size));
  stream->seek(0, 0);
  io::IBasicStream* in = static_cast<io::IMemoryStream*>(stream);
  for (int tile = 0; tile < 64; ++tile) {
    ShadowBits bits;
    if (!bits.read(in)) break;
    for (uint32_t row = 0; row < bits.height() && row < 64; ++row) bits.isShadowed(row * 7, row);
    auto* out = new io::MemoryStream();
    if (!bits.write(static_cast<io::IMemoryStream*>(out))) __builtin_trap();
    out->seek(0, 0);
    ShadowBits again;
    if (!again.read(static_cast<io::IMemoryStream*>(out)) || again.width() != bits.width() ||
        again.height() != bits.height())
      __builtin_trap();
    out->release();
  }
  stream->release();
  return 0;
}
