#include "engine/rend/AverageMipmapScaleFilter.h"

#include <algorithm>

#include "engine/rend/TextureFormat.h"

namespace orka::tes2 {

namespace {

int channelsOf(TextureFormat format) {
  switch (format) {
    case TF_RGB_888: return 3;
    case TF_ARGB_8888: return 4;
    case TF_A_8:
    case TF_L_8:
    case TF_P_8: return 1;
    default: return 0;
  }
}

// Each destination pixel is the truncated mean of a box of source pixels.
void averageBoxes(const TextureLock& in, uint32_t inWidth, uint32_t inHeight, const TextureLock& out,
                  uint32_t outWidth, uint32_t outHeight, uint32_t shift, int channels) {
  uint32_t boxW = std::min<uint64_t>(uint64_t{1} << shift, inWidth);
  uint32_t boxH = std::min<uint64_t>(uint64_t{1} << shift, inHeight);
  const auto* src = static_cast<const uint8_t*>(in.data);
  auto* dst = static_cast<uint8_t*>(out.data);
  for (uint32_t y = 0; y < outHeight; ++y) {
    for (uint32_t x = 0; x < outWidth; ++x) {
      for (int c = 0; c < channels; ++c) {
        uint64_t sum = 0, count = 0;
        for (uint32_t by = 0; by < boxH; ++by) {
          uint32_t sy = y * boxH + by;
          if (sy >= inHeight) break;
          for (uint32_t bx = 0; bx < boxW; ++bx) {
            uint32_t sx = x * boxW + bx;
            if (sx >= inWidth) break;
            sum += src[size_t(sy) * in.pitch + size_t(sx) * channels + c];
            ++count;
          }
        }
        dst[size_t(y) * out.pitch + size_t(x) * channels + c] = uint8_t(count ? sum / count : 0);
      }
    }
  }
}

}  // namespace

IBase* AverageMipmapScaleFilter::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IScaleFilter ? this : nullptr;
}

bool AverageMipmapScaleFilter::scaleLevel(ITexture2D* source, int s, ITexture2D* destination, int d) {
  if (!source || !destination || s < 0 || d < s) return false;
  TextureFormat format = source->getFormat();
  int channels = channelsOf(format);
  if (!channels) return false;
  TextureLock in, out;
  if (!source->lock(nullptr, format, uint32_t(s), in, 1)) return false;
  if (!destination->lock(nullptr, format, uint32_t(d), out, 0)) {
    source->unlock(uint32_t(s));
    return false;
  }
  uint32_t inW = levelSize(source->getWidth(), s), inH = levelSize(source->getHeight(), s);
  uint32_t outW = levelSize(destination->getWidth(), d), outH = levelSize(destination->getHeight(), d);
  averageBoxes(in, inW, inH, out, outW, outH, uint32_t(d - s), channels);
  bool ok = destination->unlock(uint32_t(d));
  return source->unlock(uint32_t(s)) && ok;
}

bool AverageMipmapScaleFilter::buildMipmaps(ITexture2D* texture) {
  if (!texture) return false;
  TextureFormat format = texture->getFormat();
  int channels = channelsOf(format);
  if (!channels) return false;
  TextureLock base;
  if (!texture->lock(nullptr, format, 0, base, 1)) return false;
  uint32_t width = texture->getWidth(), height = texture->getHeight();
  bool ok = true;
  for (uint32_t level = 1; level < texture->getLevelCount(); ++level) {
    TextureLock out;
    if (!texture->lock(nullptr, format, level, out, 0)) {
      ok = false;
      break;
    }
    averageBoxes(base, width, height, out, levelSize(width, level), levelSize(height, level), level, channels);
    ok = texture->unlock(level) && ok;
  }
  return texture->unlock(0) && ok;
}

}  // namespace orka::tes2
