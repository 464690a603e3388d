#include "engine/io/IStream.h"
#include "engine/rend/ContentChecksum.h"
#include "engine/rend/TextureDescription.h"
#include "engine/rend/TextureHandlers.h"

namespace orka::tes2 {

namespace {

struct BmpHeader {
  int32_t width = 0, height = 0;
};

int32_t at32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }

// Only uncompressed 24-bit images, data straight after the two headers.
bool readHeader(io::IStream* stream, BmpHeader& h) {
  uint8_t b[54];
  if (!stream || !texture_io::readExact(stream, b, 54) || (b[0] | b[1] << 8) != 19778) return false;
  h.width = at32(b + 18), h.height = at32(b + 22);
  int bitCount = b[28] | b[29] << 8;
  int32_t compression = at32(b + 30);
  return bitCount == 24 && compression == 0 && h.width > 0 && h.height > 0 && h.width <= 0x10000 && h.height <= 0x10000;
}

}  // namespace

ITextureDescription* BmpHandler::load(io::IStream* stream) {
  BmpHeader h;
  if (!readHeader(stream, h)) return nullptr;
  return TextureDescription::make2D(TF_RGB_888, 0, uint32_t(h.width), uint32_t(h.height));
}

bool BmpHandler::loadInto(io::IStream* stream, ITexture* texture) {
  auto* t = queryAs<ITexture2D>(texture, IID_ITexture2D);
  BmpHeader h;
  if (!t || !readHeader(stream, h) || t->getWidth() != uint32_t(h.width) || t->getHeight() != uint32_t(h.height))
    return false;
  TextureLock lock;
  if (!t->lock(nullptr, TF_RGB_888, 0, lock, 0)) return false;
  bool ok = true;
  uint32_t rowBytes = uint32_t(h.width) * 3;
  for (int32_t r = 0; r < h.height && ok; ++r) {
    uint8_t* row = static_cast<uint8_t*>(lock.data) + size_t(h.height - 1 - r) * lock.pitch;
    ok = texture_io::readExact(stream, row, rowBytes);
    if (!ok) break;
    // The file's blue, green, red order is already the format's memory order.
    addToContentChecksum(row, rowBytes);
  }
  if (ok) texture_io::buildMipmaps(t);
  return t->unlock(0) && ok;
}

}  // namespace orka::tes2
