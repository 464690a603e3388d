#include "engine/geom/HeightMap.h"

#include <algorithm>
#include <cmath>

#include "engine/geom/GeomLog.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamHolder.h"

namespace orka::tes2::geom {

namespace {

constexpr int32_t c_maxSide = 2048;
constexpr float c_epsilon = 1.1920929e-7f;
// The float just below 1/65535: a full weight moves a sample all but a hair.
constexpr double c_weightScale = 65537.0 / 4294967296.0;

// Truncation toward zero that stays defined for any float (NaN and values
// beyond the int range give 0).
int32_t truncToInt(double v) {
  if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
  return static_cast<int32_t>(v);
}

int32_t floorToInt(float v) { return truncToInt(std::floor(static_cast<double>(v))); }

uint16_t clampSample(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 65535.0) return 65535;
  return static_cast<uint16_t>(v);
}

bool triangleHit(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& start,
                 const Vec3& direction, Vec3& hit) {
  Vec3 n = cross(p1 - p0, p2 - p0);
  n.normalize();
  float d = dot(n, direction);
  if (!(d < 0.0f)) return false;  // only rays travelling against the upward normal
  float t = -dot(n, start - p0) / d;
  if (!(t > 0.0f)) return false;
  hit = start + direction * t;
  return true;
}

}  // namespace

IBase* HeightMap::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IHeightMap) return static_cast<IHeightMap*>(this);
  if (iid == IID_IHeightMapEditor) return static_cast<IHeightMapEditor*>(this);
  return nullptr;
}

void HeightMap::clear() {
  m_samples.clear();
  m_samples.shrink_to_fit();
  m_width = m_height = 0;
  m_log2Side = 0;
  m_mask = 0;
}

void HeightMap::resize(int32_t side) {
  clear();
  int32_t log2 = 0;
  while ((1 << log2) < side && log2 < 30) ++log2;
  if (side <= 0 || (1 << log2) != side) return;
  m_log2Side = log2;
  m_mask = side - 1;
  m_width = m_height = side;
  m_samples.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
}

int32_t HeightMap::getSample(int32_t x, int32_t z) {
  // An empty map (never loaded, or cleared) reads as flat 0.
  if (m_width == 0 || m_samples.empty()) return 0;
  return m_samples[indexOf(x, z)];
}

void HeightMap::setSample(int32_t x, int32_t z, uint16_t value) {
  if (m_width == 0 || m_samples.empty()) return;
  m_samples[indexOf(x, z)] = value;
}

bool HeightMap::load(const std::string& name) {
  std::string fileName = name + ".raw";
  io::StreamHolder main;
  if (!main.open(fileName, io::FCOpenExisting, io::FARead, 0)) {
    ORKA_GEOM_ERROR << "HeightMap::load, " << fileName << " does not exist\n";
    m_width = m_height = 0;
    return false;
  }
  clear();
  uint32_t size = main.getSize();
  int32_t side = 0;
  bool eightBit = false;
  for (int32_t s = 1; s <= c_maxSide; s *= 2) {
    uint32_t area = static_cast<uint32_t>(s) * static_cast<uint32_t>(s);
    if (size == area || size == 2 * area) {
      side = s;
      eightBit = size == area;
      break;
    }
  }
  if (side == 0) {
    ORKA_GEOM_ERROR << "HeightMap::load, is not a valid heightmap " << size << " " << c_maxSide
                    << "\n";
    return false;
  }
  std::vector<uint8_t> data(size);
  if (main.read(data.data(), size) != size) return false;

  size_t count = static_cast<size_t>(side) * static_cast<size_t>(side);
  std::vector<uint16_t> samples(count);
  if (eightBit) {
    std::vector<uint8_t> detail;
    io::StreamHolder detailFile;
    if (detailFile.open(name + "_d.raw", io::FCOpenExisting, io::FARead, 0) &&
        detailFile.getSize() == count) {
      detail.resize(count);
      if (detailFile.read(detail.data(), static_cast<uint32_t>(count)) != count) detail.clear();
    }
    for (size_t i = 0; i < count; ++i)
      samples[i] = static_cast<uint16_t>(data[i] << 8 | (detail.empty() ? 0 : detail[i]));
  } else {
    for (size_t i = 0; i < count; ++i)
      samples[i] = static_cast<uint16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  resize(side);
  m_samples = std::move(samples);
  return true;
}

bool HeightMap::save(const std::string& name, bool eightBit, bool withDetail) {
  if (!io::g_fileManager) return false;
  size_t count = m_samples.size();
  if (!eightBit) {
    std::vector<uint8_t> data(count * 2);
    for (size_t i = 0; i < count; ++i) {
      data[2 * i] = static_cast<uint8_t>(m_samples[i]);
      data[2 * i + 1] = static_cast<uint8_t>(m_samples[i] >> 8);
    }
    return io::g_fileManager->writeFile(name + ".raw", data.data(),
                                        static_cast<uint32_t>(data.size()), true);
  }
  std::vector<uint8_t> high(count);
  std::vector<uint8_t> low(count);
  for (size_t i = 0; i < count; ++i) {
    high[i] = static_cast<uint8_t>(m_samples[i] >> 8);
    low[i] = static_cast<uint8_t>(m_samples[i]);
  }
  bool ok = io::g_fileManager->writeFile(name + ".raw", high.data(),
                                         static_cast<uint32_t>(count), true);
  if (withDetail)
    ok = io::g_fileManager->writeFile(name + "_d.raw", low.data(),
                                      static_cast<uint32_t>(count), true) && ok;
  return ok;
}

template <class Apply>
void HeightMap::forEachBrushCell(float x, float z, IHeightMap* brush, Apply apply) {
  if (m_width == 0 || m_samples.empty() || !brush) return;
  int32_t brushWidth = brush->getWidth();
  int32_t brushHeight = brush->getHeight();
  const uint16_t* weights = brush->getSamples();
  if (brushWidth <= 0 || brushHeight <= 0 || !weights) return;
  int32_t x0 = truncToInt(x) & m_mask;
  int32_t z0 = truncToInt(z) & m_mask;
  for (int32_t i = 0; i < brushHeight; ++i)
    for (int32_t j = 0; j < brushWidth; ++j) {
      uint16_t w = weights[static_cast<size_t>(i) * static_cast<size_t>(brushWidth) + j];
      // Each sample is masked on its own, so a brush wraps within its rows.
      apply(m_samples[indexOf(x0 + j, z0 + i)], w, x0 + j, z0 + i);
    }
}

void HeightMap::addBrush(float x, float z, IHeightMap* brush) {
  forEachBrushCell(x, z, brush, [](uint16_t& s, uint16_t w, int32_t, int32_t) {
    s = static_cast<uint16_t>(std::min(s + w, 65535));
  });
}

void HeightMap::addBrushScaled(float x, float z, IHeightMap* brush, float scale) {
  forEachBrushCell(x, z, brush, [scale](uint16_t& s, uint16_t w, int32_t, int32_t) {
    int32_t scaled = clampSample(static_cast<double>(w) * scale);
    s = static_cast<uint16_t>(std::min(s + scaled, 65535));
  });
}

void HeightMap::subtractBrush(float x, float z, IHeightMap* brush) {
  forEachBrushCell(x, z, brush, [](uint16_t& s, uint16_t w, int32_t, int32_t) {
    s = static_cast<uint16_t>(std::max(s - w, 0));
  });
}

void HeightMap::subtractBrushScaled(float x, float z, IHeightMap* brush, float scale) {
  forEachBrushCell(x, z, brush, [scale](uint16_t& s, uint16_t w, int32_t, int32_t) {
    int32_t scaled = clampSample(static_cast<double>(w) * scale);
    s = static_cast<uint16_t>(std::max(s - scaled, 0));
  });
}

void HeightMap::blendBrush(float x, float z, IHeightMap* brush, float target) {
  forEachBrushCell(x, z, brush, [target](uint16_t& s, uint16_t w, int32_t, int32_t) {
    double moved = s + (static_cast<double>(target) - s) * w * c_weightScale;
    s = clampSample(std::trunc(moved));
  });
}

void HeightMap::fillRect(float x, float z, float width, float height, float value) {
  if (m_width == 0 || m_samples.empty()) return;
  int32_t x0 = truncToInt(x) & m_mask;
  int32_t z0 = truncToInt(z) & m_mask;
  // More than a side's worth would only write the same samples again.
  int32_t columns = std::clamp(truncToInt(width), 0, m_width);
  int32_t rows = std::clamp(truncToInt(height), 0, m_height);
  uint16_t fill = clampSample(truncToInt(value));
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) m_samples[indexOf(x0 + j, z0 + i)] = fill;
}

void HeightMap::smoothBrush(float x, float z, IHeightMap* brush, float strength) {
  if (m_width == 0 || m_samples.empty()) return;
  // Neighbours come from a copy, so the order of the cells does not matter.
  std::vector<uint16_t> copy = m_samples;
  forEachBrushCell(x, z, brush, [&](uint16_t& s, uint16_t w, int32_t sx, int32_t sz) {
    if (w == 0) return;
    int32_t sum = 0;
    for (int32_t dz = -1; dz <= 1; ++dz)
      for (int32_t dx = -1; dx <= 1; ++dx) sum += copy[indexOf(sx + dx, sz + dz)];
    int32_t average = sum / 9;
    double moved = s + static_cast<double>(average - s) * w * strength * c_weightScale;
    s = clampSample(std::trunc(moved));
  });
}

bool HeightMap::testCell(int32_t cx, int32_t cz, const Vec3& start, const Vec3& direction,
                         Vec3& hit) {
  auto h = [this](int32_t x, int32_t z) { return static_cast<float>(getSample(x, z)); };
  float x0 = static_cast<float>(cx), z0 = static_cast<float>(cz);
  Vec3 p00(x0, h(cx, cz), z0);
  Vec3 p01(x0, h(cx, cz + 1), z0 + 1.0f);
  Vec3 p10(x0 + 1.0f, h(cx + 1, cz), z0);
  Vec3 p11(x0 + 1.0f, h(cx + 1, cz + 1), z0 + 1.0f);
  auto inCell = [&](const Vec3& p, float& u, float& v) {
    u = p.x - x0;
    v = p.z - z0;
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
  };
  Vec3 p;
  float u = 0.0f, v = 0.0f;
  if ((cx + cz) & 1) {
    if (triangleHit(p00, p01, p10, start, direction, p) && inCell(p, u, v) && u + v <= 1.0f)
      return hit = p, true;
    if (triangleHit(p10, p01, p11, start, direction, p) && inCell(p, u, v) && u + v >= 1.0f)
      return hit = p, true;
  } else {
    if (triangleHit(p00, p01, p11, start, direction, p) && inCell(p, u, v) && u <= v)
      return hit = p, true;
    if (triangleHit(p00, p11, p10, start, direction, p) && inCell(p, u, v) && u >= v)
      return hit = p, true;
  }
  return false;
}

bool HeightMap::intersectRay(const Vec3& start, const Vec3& end, const Vec3& direction,
                             Vec3& hit) {
  if (m_width == 0 || m_samples.empty()) return false;
  if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(start.z) ||
      !std::isfinite(end.x) || !std::isfinite(end.y) || !std::isfinite(end.z))
    return false;
  float yLow = std::max(std::min(start.y, start.y + direction.y), 0.0f);
  float yHigh = std::min(std::max(start.y, start.y + direction.y), 65535.0f);

  // Tests the cell when any corner reaches up to the ray's lowest height there.
  auto tryCell = [&](int32_t cx, int32_t cz, float yMin) {
    if (getSample(cx, cz) < yMin && getSample(cx + 1, cz) < yMin &&
        getSample(cx, cz + 1) < yMin && getSample(cx + 1, cz + 1) < yMin)
      return false;
    return testCell(cx, cz, start, direction, hit);
  };

  float dx = end.x - start.x;
  float dz = end.z - start.z;
  if (dx == 0.0f && dz == 0.0f)
    return testCell(floorToInt(start.x), floorToInt(start.z), start, direction, hit);

  // The z-major walk is the x-major one with the axes exchanged.
  bool zMajor = !(std::fabs(dx) > std::fabs(dz));
  float da = zMajor ? dz : dx, db = zMajor ? dx : dz;
  float sa = zMajor ? start.z : start.x, sb = zMajor ? start.x : start.z;
  int32_t limitA = zMajor ? m_height : m_width, limitB = zMajor ? m_width : m_height;
  auto cell = [&](int32_t a, int32_t b, float yMin) {
    return zMajor ? tryCell(b, a, yMin) : tryCell(a, b, yMin);
  };

  int32_t stepA = da < 0.0f ? -1 : 1, stepB = db < 0.0f ? -1 : 1;
  float slope = std::fabs(db / da);
  float rise = (end.y - start.y) / std::fabs(da);
  int32_t ca = floorToInt(sa), cb = floorToInt(sb);
  float fa = sa - std::floor(sa), fb = sb - std::floor(sb);
  float err = slope * (da >= 0.0f ? 1.0f - fa : fa) + (db >= 0.0f ? fb - 1.0f : -fb);
  float yA = start.y - rise * (da >= 0.0f ? fa : 1.0f - fa);
  float yB = yA + rise;
  while (true) {
    float yMin = std::min(yA, yB);
    if (cell(ca, cb, yMin)) return true;
    if (err > c_epsilon) {
      cb += stepB;
      if (cb < 0 || cb > limitB - 1) return false;
      if (cell(ca, cb, yMin)) return true;
      err -= 1.0f;
    } else if (err > -c_epsilon) {
      cb += stepB;
      err -= 1.0f;
    }
    ca += stepA;
    err += slope;
    yA = yB;
    yB += rise;
    if (yA < yLow || yA > yHigh || ca < 0 || ca > limitA - 1 || cb < 0 || cb > limitB - 1)
      return false;
  }
}

}  // namespace orka::tes2::geom
