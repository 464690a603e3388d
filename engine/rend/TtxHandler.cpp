#include <algorithm>

#include "engine/io/IStream.h"
#include "engine/io/StreamUtil.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/TextureDescription.h"
#include "engine/rend/TextureFormat.h"
#include "engine/rend/TextureHandlers.h"

namespace orka::tes2 {

using texture_io::readExact;

namespace {

struct TtxHeader {
  uint32_t type = 0, format = 0, width = 0, height = 0, depth = 1, levels = 0;
};

bool readHeader(io::IStream* stream, TtxHeader& h) {
  if (!stream) return false;
  auto next = [&](uint32_t& v) { return io::SafeStreamUtil::readUInt32(*stream, v); };
  if (!next(h.type) || !next(h.format)) return false;
  if (h.type == IID_IVolumeTexture) {
    if (!next(h.width) || !next(h.height) || !next(h.depth) || !next(h.levels)) return false;
  } else if (h.type == IID_ICubeTexture) {
    if (!next(h.width) || !next(h.levels)) return false;
    h.height = h.width;
  } else {
    return false;
  }
  // Block formats have no volume layout here; sizes beyond the device's are lies.
  return h.format <= TF_P_8 && textureFormatBits(int32_t(h.format)) && h.width && h.height && h.depth &&
         h.width <= 4096 && h.height <= 4096 && h.depth <= 4096 && h.levels >= 1 && h.levels <= 16;
}

// Rows of one level (or one face level) in or out through a locked pointer.
bool transferRows(io::IStream* stream, bool read, uint8_t* data, int32_t rowPitch, int32_t slicePitch,
                  uint32_t rowBytes, uint32_t rows, uint32_t slices) {
  for (uint32_t z = 0; z < slices; ++z) {
    for (uint32_t y = 0; y < rows; ++y) {
      uint8_t* row = data + size_t(z) * slicePitch + size_t(y) * rowPitch;
      if (read ? !readExact(stream, row, rowBytes) : stream->write(row, rowBytes) != rowBytes) return false;
    }
  }
  return true;
}

bool transferVolume(io::IStream* stream, bool read, IVolumeTexture* v, TextureFormat format, uint32_t levels) {
  uint32_t bpp = textureFormatBits(format) / 8;
  for (uint32_t n = 0; n < levels; ++n) {
    VolumeLock lock;
    if (!v->lock(nullptr, format, n, lock)) return false;
    uint32_t w = levelSize(v->getWidth(), n), h = levelSize(v->getHeight(), n), d = levelSize(v->getDepth(), n);
    bool ok = transferRows(stream, read, static_cast<uint8_t*>(lock.data), lock.rowPitch, lock.slicePitch, w * bpp, h, d);
    v->unlock(n);
    if (!ok) return false;
  }
  return true;
}

bool transferCube(io::IStream* stream, bool read, ICubeTexture* cube, TextureFormat format, uint32_t levels) {
  uint32_t bpp = textureFormatBits(format) / 8;
  for (uint32_t f = 0; f < 6; ++f) {
    ITexture2D* face = cube->getFace(f);
    if (!face) return false;
    for (uint32_t n = 0; n < levels; ++n) {
      TextureLock lock;
      if (!face->lock(nullptr, format, n, lock, read ? 0 : 1)) return false;
      uint32_t w = levelSize(cube->getEdgeLength(), n);
      bool ok = transferRows(stream, read, static_cast<uint8_t*>(lock.data), lock.pitch, 0, w * bpp, w, 1);
      face->unlock(n);
      if (!ok) return false;
    }
  }
  return true;
}

}  // namespace

ITextureDescription* TtxHandler::load(io::IStream* stream) {
  TtxHeader h;
  if (!readHeader(stream, h)) return nullptr;
  auto format = static_cast<TextureFormat>(h.format);
  if (h.type == IID_IVolumeTexture) return TextureDescription::makeVolume(format, h.levels, h.width, h.height, h.depth);
  return TextureDescription::makeCube(format, h.levels, h.width);
}

bool TtxHandler::loadInto(io::IStream* stream, ITexture* texture) {
  TtxHeader h;
  if (!texture || !readHeader(stream, h) || texture->getType() != h.type) return false;
  auto format = static_cast<TextureFormat>(h.format);
  if (auto* v = queryAs<IVolumeTexture>(texture, IID_IVolumeTexture)) {
    if (v->getWidth() != h.width || v->getHeight() != h.height || v->getDepth() != h.depth) return false;
    return transferVolume(stream, true, v, format, std::min(h.levels, v->getLevelCount()));
  }
  auto* cube = queryAs<ICubeTexture>(texture, IID_ICubeTexture);
  if (!cube || cube->getEdgeLength() != h.width) return false;
  if (!transferCube(stream, true, cube, format, std::min(h.levels, cube->getLevelCount()))) return false;
  if (h.levels == 1 && cube->getLevelCount() > 1) {
    for (uint32_t f = 0; f < 6; ++f) texture_io::buildMipmaps(cube->getFace(f));
  }
  return true;
}

bool TtxHandler::save(io::IStream* stream, ITexture* texture) {
  if (!stream || !texture) return false;
  auto put = [&](uint32_t v) { return io::StreamUtil::writeInt32(stream, int32_t(v)) == 4; };
  if (auto* v = queryAs<IVolumeTexture>(texture, IID_IVolumeTexture)) {
    TextureFormat f = v->getFormat();
    if (!put(IID_IVolumeTexture) || !put(f) || !put(v->getWidth()) || !put(v->getHeight()) || !put(v->getDepth()) ||
        !put(v->getLevelCount()))
      return false;
    return transferVolume(stream, false, v, f, v->getLevelCount());
  }
  auto* cube = queryAs<ICubeTexture>(texture, IID_ICubeTexture);
  if (!cube) return false;
  TextureFormat f = cube->getFormat();
  if (!put(IID_ICubeTexture) || !put(f) || !put(cube->getEdgeLength()) || !put(cube->getLevelCount())) return false;
  return transferCube(stream, false, cube, f, cube->getLevelCount());
}

}  // namespace orka::tes2
