#include <cstring>
#include <vector>

#include "engine/io/IStream.h"
#include "engine/rend/ContentChecksum.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/TextureDescription.h"
#include "engine/rend/TextureFormat.h"
#include "engine/rend/TextureHandlers.h"

namespace orka::tes2 {

using texture_io::readExact;

namespace {

struct DdsHeader {
  uint32_t flags, height, width, depth, mipCount, fourCC, rgbBits, greenMask;
  TextureFormat format;
};

uint32_t at32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool readHeader(io::IStream* stream, DdsHeader& h) {
  uint8_t b[128];
  if (!stream || !readExact(stream, b, 128) || std::memcmp(b, "DDS ", 4) != 0) return false;
  const uint8_t* d = b + 4;
  h.flags = at32(d + 4), h.height = at32(d + 8), h.width = at32(d + 12), h.depth = at32(d + 20);
  h.mipCount = at32(d + 24);
  h.fourCC = at32(d + 80), h.rgbBits = at32(d + 84), h.greenMask = at32(d + 92);
  if (h.mipCount == 0) h.mipCount = 1;
  if (h.width == 0 || h.height == 0 || h.width > 0x10000 || h.height > 0x10000 || h.mipCount > 32) return false;
  h.format = TF_NOT_SUPPORTED;
  if ((h.fourCC & 0x00FFFFFF) == 0x545844 /* "DXT" */) {
    char n = char(h.fourCC >> 24);
    if (n >= '1' && n <= '5') h.format = static_cast<TextureFormat>(TF_S3TC1 + (n - '1'));
  } else if (h.rgbBits == 16) {
    h.format = h.greenMask == 0x00F0 ? TF_ARGB_4444 : h.greenMask == 0x03E0 ? TF_ARGB_1555
             : h.greenMask == 0x07E0 ? TF_RGB_565 : TF_NOT_SUPPORTED;
  } else if (h.rgbBits == 24) {
    h.format = TF_RGB_888;
  } else if (h.rgbBits == 32) {
    h.format = TF_ARGB_8888;
  }
  return h.format != TF_NOT_SUPPORTED;
}

uint64_t fileLevelBytes(TextureFormat f, uint32_t w, uint32_t h) {
  uint32_t bits = textureFormatBits(f);
  if (!isBlockFormat(f) || (w >= 4 && h >= 4)) return uint64_t(w) * h * bits / 8;
  uint64_t bytes = bits * 16 / 8;
  if (w > 4) bytes *= w / 4;
  if (h > 4) bytes *= h / 4;
  return bytes;
}

// How many leading file levels to pass over so that the sizes match; -1 when they never do.
int levelsToSkip(uint32_t fw, uint32_t fh, uint32_t tw, uint32_t th, uint32_t fd = 1, uint32_t td = 1) {
  int skip = 0;
  while (fw != tw || fh != th || fd != td) {
    if ((fw < tw && fh < th) || (fw == 1 && fh == 1 && fd == 1)) return -1;
    fw = fw > 1 ? fw / 2 : 1, fh = fh > 1 ? fh / 2 : 1, fd = fd > 1 ? fd / 2 : 1;
    ++skip;
  }
  return skip;
}

}  // namespace

ITextureDescription* DdsHandler::load(io::IStream* stream) {
  DdsHeader h;
  if (!readHeader(stream, h)) return nullptr;
  int32_t skip = gTextureManager ? gTextureManager->getSkipMipmaps() : 0;
  if (skip < 0) skip = 0;
  if (isBlockFormat(h.format)) {
    uint32_t smaller = h.width < h.height ? h.width : h.height;
    int32_t halvings = 0;
    while (smaller > 4) smaller /= 2, ++halvings;
    if (skip > halvings) skip = halvings;
  }
  if (h.width <= 64) {
    skip = 0;
  } else if (skip > int32_t(h.mipCount) - 1) {
    skip = int32_t(h.mipCount) - 1;
  }
  uint32_t levels = h.mipCount - uint32_t(skip);
  uint32_t w = levelSize(h.width, skip), ht = levelSize(h.height, skip);
  if ((h.flags & 0x800000) && h.depth != 0)
    return TextureDescription::makeVolume(h.format, levels, w, ht, levelSize(h.depth, skip));
  return TextureDescription::make2D(h.format, levels, w, ht);
}

bool DdsHandler::loadInto(io::IStream* stream, ITexture* texture) {
  DdsHeader h;
  if (!texture || !readHeader(stream, h) || h.format == TF_S3TC2 || h.format == TF_S3TC4) return false;
  if (auto* volume = queryAs<IVolumeTexture>(texture, IID_IVolumeTexture)) {
    if (h.format != TF_ARGB_8888 || h.depth == 0 || h.depth > 0x10000) return false;
    int skip = levelsToSkip(h.width, h.height, volume->getWidth(), volume->getHeight(), h.depth, volume->getDepth());
    if (skip < 0) return false;
    for (uint32_t n = 0; n < h.mipCount; ++n) {
      uint32_t w = levelSize(h.width, n), ht = levelSize(h.height, n), d = levelSize(h.depth, n);
      uint64_t slice = uint64_t(w) * ht * 4;
      if (int(n) < skip) {
        if (slice * d > stream->bytesLeft() || !stream->skip(uint32_t(slice * d))) return false;
        continue;
      }
      VolumeLock lock;
      if (!volume->lock(nullptr, TF_ARGB_8888, n - skip, lock)) break;
      bool ok = true;
      for (uint32_t z = 0; z < d && ok; ++z) {
        for (uint32_t y = 0; y < ht && ok; ++y) {
          ok = readExact(stream, static_cast<uint8_t*>(lock.data) + size_t(z) * lock.slicePitch + size_t(y) * lock.rowPitch, w * 4);
        }
      }
      volume->unlock(n - skip);
      if (!ok) return false;
    }
    return true;
  }
  auto* t = queryAs<ITexture2D>(texture, IID_ITexture2D);
  if (!t) return false;
  int skip = levelsToSkip(h.width, h.height, t->getWidth(), t->getHeight());
  if (skip < 0) return false;
  bool block = isBlockFormat(h.format);
  uint32_t bpp = textureFormatBits(h.format) / 8;
  // Only the last level read counts towards the level checksum.
  std::string lastLevel;
  for (uint32_t n = 0; n < h.mipCount; ++n) {
    uint32_t w = levelSize(h.width, n), ht = levelSize(h.height, n);
    uint64_t bytes = fileLevelBytes(h.format, w, ht);
    if (int(n) < skip) {
      if (bytes > stream->bytesLeft() || !stream->skip(uint32_t(bytes))) return false;
      continue;
    }
    TextureLock lock;
    if (!t->lock(nullptr, h.format, n - skip, lock, 0)) break;
    bool ok;
    lastLevel.clear();
    if (block) {
      ok = readExact(stream, lock.data, bytes);
      if (ok && gContentChecksumActive) lastLevel.assign(static_cast<const char*>(lock.data), size_t(bytes));
    } else {
      ok = true;
      for (uint32_t y = 0; y < ht && ok; ++y) {
        uint8_t* row = static_cast<uint8_t*>(lock.data) + size_t(y) * lock.pitch;
        ok = readExact(stream, row, uint64_t(w) * bpp);
        if (ok && gContentChecksumActive) lastLevel.append(reinterpret_cast<const char*>(row), size_t(w) * bpp);
      }
    }
    t->unlock(n - skip);
    if (!ok) return false;
  }
  addToContentChecksum(lastLevel.data(), uint32_t(lastLevel.size()));
  if (h.mipCount == 1) texture_io::buildMipmaps(t);
  return true;
}

}  // namespace orka::tes2
