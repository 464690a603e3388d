#include "engine/geom/ByteCursor.h"

#include "engine/core/StringUtil.h"
#include "engine/io/IStream.h"

namespace orka::tes2::geom {

bool readRemaining(io::IStream* stream, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  constexpr uint32_t c_chunk = 65536;
  for (;;) {
    size_t at = out.size();
    if (at > maxBytes) return false;
    out.resize(at + c_chunk);
    uint32_t got = stream->read(out.data() + at, c_chunk);
    out.resize(at + got);
    if (got < c_chunk) return out.size() <= maxBytes;
  }
}

bool readBoneName(const uint8_t* bytes, size_t length, std::string& name) {
  // The readers' name buffer holds 256 bytes, the NUL included.
  if (!bytes || length > 256) return false;
  const void* nul = std::memchr(bytes, 0, length);
  if (!nul) return false;
  name.assign(reinterpret_cast<const char*>(bytes), static_cast<const uint8_t*>(nul) - bytes);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  toLowerInPlace(name);
  return true;
}

}  // namespace orka::tes2::geom
