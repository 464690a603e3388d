#include <cstring>
#include <vector>

#include "engine/io/IStream.h"
#include "engine/rend/ContentChecksum.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/TextureDescription.h"
#include "engine/rend/TextureFormat.h"
#include "engine/rend/TextureHandlers.h"

namespace orka::tes2 {

namespace texture_io {

bool readExact(io::IBasicStream* stream, void* buffer, uint64_t n) {
  if (n > 0xFFFFFFFFu) return false;
  if (n == 0) return true;
  if (stream->bytesLeft() < n) return false;
  return stream->read(buffer, uint32_t(n)) == n;
}

void buildMipmaps(ITexture2D* texture) {
  if (texture->getLevelCount() <= 1 || !gTextureManager) return;
  if (IScaleFilter* filter = gTextureManager->getMipmapFilter()) filter->buildMipmaps(texture);
}

}  // namespace texture_io

using texture_io::readExact;

IBase* TextureHandlerBase::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_ITextureHandler || iid == IID_ITextureStreamReader ? this : nullptr;
}

namespace {

struct TgaHeader {
  uint8_t idLength, colourMapType, imageType;
  uint16_t mapFirst, mapLength;
  uint8_t mapEntrySize;
  uint16_t width, height;
  uint8_t depth, descriptor;
};

bool readHeader(io::IStream* stream, TgaHeader& h) {
  uint8_t b[18];
  if (!stream || !readExact(stream, b, 18)) return false;
  h.idLength = b[0], h.colourMapType = b[1], h.imageType = b[2];
  h.mapFirst = uint16_t(b[3] | b[4] << 8), h.mapLength = uint16_t(b[5] | b[6] << 8), h.mapEntrySize = b[7];
  h.width = uint16_t(b[12] | b[13] << 8), h.height = uint16_t(b[14] | b[15] << 8);
  h.depth = b[16], h.descriptor = b[17];
  // The id field is not image data.
  return h.idLength == 0 || stream->skip(h.idLength);
}

TextureFormat depthFormat(const TgaHeader& h) {
  switch (h.depth) {
    case 8: return TF_L_8;
    case 16: return TF_RGB_555;
    case 24: return TF_RGB_888;
    case 32: return TF_ARGB_8888;
    default: return TF_NOT_SUPPORTED;
  }
}

TextureFormat formatOf(const TgaHeader& h) { return h.colourMapType == 1 ? TF_P_8 : depthFormat(h); }

// Row r of the file lands in this row of the texture.
uint32_t targetRow(const TgaHeader& h, uint32_t r) { return (h.descriptor & 0x20) ? r : h.height - 1 - r; }

bool readRows(io::IStream* stream, const TgaHeader& h, const TextureLock& lock, uint32_t rowBytes) {
  for (uint32_t r = 0; r < h.height; ++r) {
    uint8_t* row = static_cast<uint8_t*>(lock.data) + size_t(targetRow(h, r)) * lock.pitch;
    if (!readExact(stream, row, rowBytes)) return false;
    addToContentChecksum(row, rowBytes);
  }
  return true;
}

// Packets run from the first row down; one that would pass the last pixel fails the file.
bool readRle(io::IStream* stream, const TgaHeader& h, const TextureLock& lock, uint32_t pixelBytes) {
  uint64_t total = uint64_t(h.width) * h.height, done = 0;
  uint8_t pixel[4];
  auto put = [&](const uint8_t* p) {
    uint32_t y = uint32_t(done / h.width), x = uint32_t(done % h.width);
    std::memcpy(static_cast<uint8_t*>(lock.data) + size_t(y) * lock.pitch + size_t(x) * pixelBytes, p, pixelBytes);
    ++done;
  };
  while (done < total) {
    uint8_t packet;
    if (!readExact(stream, &packet, 1)) return false;
    uint32_t count = (packet & 0x80) ? packet - 127u : packet + 1u;
    if (done + count > total) return false;
    if (packet & 0x80) {
      if (!readExact(stream, pixel, pixelBytes)) return false;
      for (uint32_t i = 0; i < count; ++i) put(pixel);
    } else {
      for (uint32_t i = 0; i < count; ++i) {
        if (!readExact(stream, pixel, pixelBytes)) return false;
        put(pixel);
      }
    }
  }
  return true;
}

}  // namespace

IBase* TargaHandler::queryInterface(InterfaceId iid) {
  if (iid == IID_IPalettedImageExpansion) return static_cast<IPalettedImageExpansion*>(this);
  return TextureHandlerBase::queryInterface(iid);
}

void TargaHandler::setColourTable(const uint8_t* blueGreenRed) {
  m_hasColourTable = blueGreenRed != nullptr;
  if (blueGreenRed) std::memcpy(m_colourTable.data(), blueGreenRed, m_colourTable.size());
}

bool TargaHandler::setExpandPaletted(bool on) {
  const bool previous = m_expandPaletted;
  m_expandPaletted = on;
  return previous;
}

ITextureDescription* TargaHandler::load(io::IStream* stream) {
  TgaHeader h;
  if (!readHeader(stream, h)) return nullptr;
  TextureFormat format = formatOf(h);
  if (!format || h.width == 0 || h.height == 0) return nullptr;
  return TextureDescription::make2D(format, 0, h.width, h.height);
}

bool TargaHandler::loadInto(io::IStream* stream, ITexture* texture) {
  auto* t = queryAs<ITexture2D>(texture, IID_ITexture2D);
  TgaHeader h;
  if (!t || !readHeader(stream, h)) return false;
  TextureFormat fileFormat = formatOf(h);
  if (!fileFormat || h.width == 0 || h.height == 0) return false;
  // Rows are read straight into level 0: it must hold them (it is larger
  // when the manager rounded the size up).
  if (t->getWidth() < h.width || t->getHeight() < h.height) return false;
  TextureLock lock;
  bool ok = false;
  if (h.imageType == 1) {
    if (h.mapEntrySize != 24 || h.mapLength > 256 || h.depth != 8) return false;
    if (t->getWidth() != h.width || t->getHeight() != h.height) return false;
    uint8_t palette[768] = {};
    std::vector<uint8_t> indexes(size_t(h.width) * h.height);
    bool expand = t->getFormat() == TF_RGB_888 || t->getFormat() == TF_RGB_565;
    if (!readExact(stream, palette, uint32_t(h.mapLength) * 3) || !readExact(stream, indexes.data(), indexes.size()))
      return false;
    addToContentChecksum(indexes.data(), uint32_t(indexes.size()));
    // Expanded through the given table: the values index a palette of the device's.
    if (expand && m_expandPaletted && m_hasColourTable) std::memcpy(palette, m_colourTable.data(), sizeof palette);
    TextureFormat lockFormat = expand ? t->getFormat() : TF_P_8;
    if (!t->lock(nullptr, lockFormat, 0, lock, 0)) return false;
    for (uint32_t r = 0; r < h.height; ++r) {
      uint8_t* row = static_cast<uint8_t*>(lock.data) + size_t(targetRow(h, r)) * lock.pitch;
      const uint8_t* in = indexes.data() + size_t(r) * h.width;
      for (uint32_t x = 0; x < h.width; ++x) {
        const uint8_t* e = palette + size_t(in[x]) * 3;
        if (lockFormat == TF_RGB_565) {
          uint32_t v = uint32_t(e[2] >> 3) << 11 | uint32_t(e[1] >> 2) << 5 | uint32_t(e[0] >> 3);
          row[x * 2] = uint8_t(v), row[x * 2 + 1] = uint8_t(v >> 8);
        } else if (lockFormat == TF_RGB_888) {
          std::memcpy(row + x * 3, e, 3);
        } else {
          row[x] = in[x];
        }
      }
    }
    ok = true;
  } else if (h.imageType == 2 || h.imageType == 3 || h.imageType == 10) {
    // The pixels' own layout, whatever the colour map type says.
    TextureFormat pixelFormat = depthFormat(h);
    if (!pixelFormat) return false;
    TextureFormat lockFormat = (pixelFormat == TF_L_8 && t->getFormat() == TF_A_8) ? TF_A_8 : pixelFormat;
    uint32_t pixelBytes = h.depth / 8;
    if (!t->lock(nullptr, lockFormat, 0, lock, 0)) return false;
    // The whole level: a level rounded up past the image keeps no old texels
    // in its padding rows and columns.
    for (uint32_t r = 0; r < t->getHeight(); ++r)
      std::memset(static_cast<uint8_t*>(lock.data) + size_t(r) * lock.pitch, 0, size_t(t->getWidth()) * pixelBytes);
    ok = h.imageType == 10 ? readRle(stream, h, lock, pixelBytes)
                           : readRows(stream, h, lock, uint32_t(h.width) * pixelBytes);
  } else {
    return false;
  }
  if (ok && !(t->getUsage() & TUNoMipmaps)) texture_io::buildMipmaps(t);
  return t->unlock(0) && ok;
}

bool TargaHandler::save(io::IStream* stream, ITexture* texture) {
  auto* t = queryAs<ITexture2D>(texture, IID_ITexture2D);
  if (!t || !stream) return false;
  TextureFormat f = t->getFormat();
  uint32_t channels;
  switch (f) {
    case TF_RGB_888:
    case TF_RGB_565: channels = 3; break;
    case TF_ARGB_8888:
    case TF_XRGB_8888: channels = 4; break;
    case TF_L_8:
    case TF_P_8: channels = 1; break;
    default: return false;
  }
  uint32_t w = t->getWidth(), h = t->getHeight();
  if (w > 0xFFFF || h > 0xFFFF) return false;
  TextureLock lock;
  if (!t->lock(nullptr, f, 0, lock, 1)) return false;
  uint8_t header[18] = {};
  if (f == TF_P_8) {
    header[1] = 1, header[2] = 1, header[5] = 0, header[6] = 1, header[7] = 24;
  } else {
    header[2] = 2;
  }
  header[12] = uint8_t(w), header[13] = uint8_t(w >> 8), header[14] = uint8_t(h), header[15] = uint8_t(h >> 8);
  header[16] = uint8_t(8 * channels);
  bool ok = stream->write(header, 18) == 18;
  if (ok && f == TF_P_8) {
    uint8_t palette[768];
    for (int i = 0; i < 256; ++i) palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = uint8_t(i);
    ok = stream->write(palette, 768) == 768;
  }
  std::vector<uint8_t> row(size_t(w) * channels);
  for (uint32_t y = h; ok && y-- > 0;) {
    const uint8_t* in = static_cast<const uint8_t*>(lock.data) + size_t(y) * lock.pitch;
    if (f == TF_RGB_565) {
      for (uint32_t x = 0; x < w; ++x) {
        uint32_t v = uint32_t(in[x * 2] | in[x * 2 + 1] << 8);
        row[x * 3] = uint8_t(v << 3), row[x * 3 + 1] = uint8_t((v >> 3) & 0xFC), row[x * 3 + 2] = uint8_t((v >> 8) & 0xF8);
      }
    } else {
      std::memcpy(row.data(), in, row.size());
    }
    ok = stream->write(row.data(), uint32_t(row.size())) == row.size();
  }
  return t->unlock(0) && ok;
}

}  // namespace orka::tes2
