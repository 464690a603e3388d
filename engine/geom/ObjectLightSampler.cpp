#include "engine/geom/ObjectLightSampler.h"

#include <algorithm>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/geom/GeomLog.h"
#include "engine/io/StreamHolder.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/geom/LevelFolders.h"

namespace orka::tes2::geom {

namespace {
float floatAt(const uint8_t* p) {
  uint32_t bits = getLE32(p);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}
}  // namespace


ObjectLightSampler* ObjectLightSampler::create(const std::string& outputName, const std::string& sampleFile) {
  io::StreamHolder holder;
  if (!holder.open(sampleFile, 2, 0, 0)) return nullptr;
  io::IStream* stream = holder.get();
  uint8_t header[8];
  if (stream->read(header, 8) != 8) {
    ORKA_GEOM_ERROR << sampleFile << " has no size";
    return nullptr;
  }
  const uint32_t width = getLE32(header), height = getLE32(header + 4);
  const uint64_t texels = uint64_t(width) * height;
  if (texels == 0 || texels * 24 > stream->bytesLeft()) {
    ORKA_GEOM_ERROR << sampleFile << ": " << width << "x" << height << " samples do not fit the file";
    return nullptr;
  }
  std::vector<uint8_t> records(size_t(texels) * 24);
  if (stream->read(records.data(), uint32_t(records.size())) != records.size()) return nullptr;
  auto* sampler = new ObjectLightSampler();
  sampler->m_outputName = outputName;
  sampler->m_width = width;
  sampler->m_height = height;
  sampler->m_texels.resize(size_t(texels));
  for (size_t i = 0; i < sampler->m_texels.size(); ++i) {
    const uint8_t* r = records.data() + i * 24;
    Texel& t = sampler->m_texels[i];
    t.position = Vec3(floatAt(r), floatAt(r + 4), floatAt(r + 8));
    t.normal = Vec3(floatAt(r + 12), floatAt(r + 16), floatAt(r + 20));
    if (!(t.position.x == 0.0f && t.position.y == 0.0f && t.position.z == 0.0f)) ++sampler->m_used;
  }
  sampler->m_result.assign(size_t(texels), 0);
  return sampler;
}

ObjectLightSampler::~ObjectLightSampler() {
  if (m_result.empty()) return;
  for (int pass = 0; pass < 3; ++pass) dilate(m_result, m_width, m_height);
  save();
}

IBase* ObjectLightSampler::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_IObjectLightSampler ? this : nullptr;
}

void ObjectLightSampler::getItem(LightSampleItem& out, int32_t) {
  out = LightSampleItem{};
  out.texelCount = m_used;
}

int32_t ObjectLightSampler::getSamples(int32_t, int32_t count, LightSample* out) {
  m_batchTexels.clear();
  m_batch = out;
  while (out && int32_t(m_batchTexels.size()) < count && m_next < m_texels.size()) {
    const Texel& t = m_texels[m_next];
    if (!(t.position.x == 0.0f && t.position.y == 0.0f && t.position.z == 0.0f)) {
      LightSample& s = out[m_batchTexels.size()];
      s = LightSample{};
      s.position = t.position;
      s.normal = t.normal;
      m_batchTexels.push_back(m_next);
    }
    ++m_next;
  }
  return int32_t(m_batchTexels.size());
}

bool ObjectLightSampler::putResults() {
  for (size_t i = 0; m_batch && i < m_batchTexels.size(); ++i) {
    // The tracer should stay within 0..1; anything else is clamped.
    const float intensity = std::clamp(m_batch[i].intensity, 0.0f, 1.0f);
    m_result[m_batchTexels[i]] = uint8_t(intensity * 255.0f);
  }
  return true;
}

void ObjectLightSampler::dilate(std::vector<uint8_t>& texels, uint32_t width, uint32_t height) {
  std::vector<uint8_t> copy = texels;
  for (uint32_t y = 1; y + 1 < height; ++y) {
    for (uint32_t x = 1; x + 1 < width; ++x) {
      if (texels[size_t(y) * width + x] != 0) continue;
      uint32_t sum = 0, count = 0;
      for (uint32_t ny = y - 1; ny <= y + 1; ++ny)
        for (uint32_t nx = x - 1; nx <= x + 1; ++nx)
          if (uint8_t v = texels[size_t(ny) * width + nx]) sum += v, ++count;
      if (count) copy[size_t(y) * width + x] = uint8_t(sum / count);
    }
  }
  texels.swap(copy);
}

void ObjectLightSampler::save() {
  auto* texture = new MemoryTexture2D();
  if (texture->create(m_width, m_height, 1, TF_P_8)) {
    TextureLock lock;
    if (texture->lock(nullptr, TF_P_8, 0, lock, 0)) {
      for (uint32_t y = 0; y < m_height; ++y)
        std::memcpy(static_cast<uint8_t*>(lock.data) + size_t(y) * lock.pitch, m_result.data() + size_t(y) * m_width,
                    m_width);
      texture->unlock(0);
      if (!gTextureManager || !gTextureManager->saveTexture(workingFolder() + m_outputName, texture))
        ORKA_GEOM_ERROR << "Lightmap " << m_outputName << " not saved";
    }
  }
  texture->release();
}

}  // namespace orka::tes2::geom
