#include "engine/geom/Skin.h"

#include "engine/core/MemoryAccounting.h"
#include "engine/core/Random.h"
#include "engine/geom/BoneNames.h"
#include "engine/geom/ByteCursor.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/ProcessRandom.h"
#include "engine/geom/Skeleton.h"
#include "engine/io/StreamHolder.h"

namespace orka::tes2::geom {

namespace {

// Three floats in file order (argument evaluation order is unspecified).
Vec3 readVec3(ByteCursor& in) {
  const float x = in.f32();
  const float y = in.f32();
  const float z = in.f32();
  return Vec3(x, y, z);
}

constexpr size_t c_maxSkinFileBytes = 64u << 20;
constexpr uint16_t c_unresolved = 0xFFFF;
constexpr size_t c_maxWeights = 4;

}  // namespace

Random& globalRandom() {
  static Random s_random(0x759dc150);
  return s_random;
}

Skin::Skin(const std::string& fileName, bool& ok, io::IStream* stream) {
  ok = false;
  io::StreamHolder holder;
  if (!stream) {
    if (!holder.open(fileName, 2, 0, 0)) return;
    stream = holder.get();
  }
  if (!read(fileName, stream)) {
    m_vertices.clear();
    m_boneList.clear();
    m_boneMap.clear();
    return;
  }
  m_name = fileName;
  m_accounted = accountedBytes();
  memoryAccounting().add("BoneAnimation", "Skin", m_name, m_accounted);
  ok = true;
}

Skin::~Skin() {
  if (m_accounted) memoryAccounting().remove("BoneAnimation", "Skin", m_name, m_accounted);
}

int32_t Skin::accountedBytes() const {
  return int32_t(m_vertices.size() * 100 + m_boneMap.size() * 4 + m_name.size() + 72);
}

bool Skin::read(const std::string& fileName, io::IStream* stream) {
  std::vector<uint8_t> data;
  if (!readRemaining(stream, data, c_maxSkinFileBytes)) {
    ORKA_GEOM_ERROR << "Skin file " << fileName << " is too large";
    return false;
  }
  ByteCursor in(data.data(), data.size());
  m_version = in.i32();
  if (!in.ok()) {
    ORKA_GEOM_ERROR << "Skin file " << fileName << " is empty";
    return false;
  }
  if (m_version != 1 && m_version != 2) {
    ORKA_GEOM_ERROR << "Skin file " << fileName << "wrong file version " << m_version;
    return false;
  }
  const int32_t vertexCount = in.i32();
  // A vertex record takes at least 13 bytes.
  if (!in.ok() || vertexCount < 0 || uint64_t(vertexCount) * 13 > in.left()) {
    ORKA_GEOM_ERROR << "Skin file " << fileName << " has a broken vertex count " << vertexCount;
    return false;
  }
  m_vertices.resize(size_t(vertexCount));
  uint32_t highestBone = 0;
  for (SkinVertex& vertex : m_vertices) {
    vertex.point = readVec3(in);
    const uint8_t count = in.u8();
    if (!in.ok()) break;
    if (count == 0)
      ORKA_GEOM_ERROR << "Skin " << fileName << " contains a vertex that doesn't connect to any bone.";
    std::vector<SkinWeight> small;
    for (uint8_t w = 0; w < count; ++w) {
      SkinWeight weight;
      weight.bone = in.u16();
      weight.weight = in.f32();
      weight.offset = readVec3(in);
      if (!in.ok()) break;
      if (vertex.weights.size() >= c_maxWeights) continue;
      highestBone = std::max<uint32_t>(highestBone, uint32_t(weight.bone) + 1);
      if (weight.weight < 0.01f) {
        small.push_back(weight);
        continue;
      }
      auto at = vertex.weights.begin();
      while (at != vertex.weights.end() && at->weight >= weight.weight) ++at;
      vertex.weights.insert(at, weight);
    }
    if (vertex.weights.empty()) {
      for (SkinWeight& weight : small) {
        if (vertex.weights.size() >= c_maxWeights) break;
        weight.weight = 1.0f / float(count);
        vertex.weights.push_back(weight);
      }
    }
    if (vertex.weights.size() > 2) {
      vertex.weights.resize(2);
      vertex.weights[0].weight = 1.0f - vertex.weights[1].weight;
    }
  }
  const uint16_t boneCount = in.u16();
  if (!in.ok()) {
    ORKA_GEOM_ERROR << "Skin file " << fileName << " ends inside its vertices";
    return false;
  }
  if (highestBone > boneCount) {
    ORKA_GEOM_ERROR << "Skin file " << fileName << " names bone " << (highestBone - 1) << " of " << boneCount;
    return false;
  }
  m_boneMap.assign(boneCount, c_unresolved);
  m_boneList.resize(boneCount);
  for (int32_t& entry : m_boneList) {
    const uint16_t length = in.u16();
    const uint8_t* bytes = in.bytes(length);
    if (!in.ok() || !bytes) {
      ORKA_GEOM_ERROR << "Skin file " << fileName << " ends inside its bone names";
      return false;
    }
    std::string name(reinterpret_cast<const char*>(bytes), length);
    if (size_t zero = name.find('\0'); zero != std::string::npos) name.resize(zero);
    entry = BoneNames::instance().find(name);
  }
  return true;
}

bool Skin::isSingleBoneKind() const {
  for (const SkinVertex& vertex : m_vertices)
    if (vertex.weights.size() > 1) return false;
  return true;
}

const std::vector<SkinVertex>& Skin::bind(const Skeleton& skeleton) {
  if (m_bound) return m_vertices;
  std::vector<bool> resolved(m_boneMap.size(), false);
  for (SkinVertex& vertex : m_vertices) {
    for (SkinWeight& weight : vertex.weights) {
      const uint16_t skinBone = weight.bone;
      if (!resolved[skinBone]) {
        const int32_t nameIndex = m_boneList[skinBone];
        m_boneMap[skinBone] = nameIndex < 0 ? c_unresolved : skeleton.findBone(uint16_t(nameIndex));
        resolved[skinBone] = true;
      }
      weight.bone = m_boneMap[skinBone];
    }
    // A bone the skeleton lacks cannot move the vertex.
    std::erase_if(vertex.weights, [&](const SkinWeight& w) { return w.bone >= skeleton.getBoneCount(); });
  }
  m_boneList.clear();
  m_bound = true;
  return m_vertices;
}

bool Skin::skinVertices(const Skeleton& skeleton, std::vector<Vec3>& positions,
                        const std::vector<int32_t>& vertexNumbers, bool firstBoneOnly) {
  if (m_vertices.empty()) {
    ORKA_GEOM_ERROR << "not supported";
    return false;
  }
  bind(skeleton);
  positions.resize(vertexNumbers.size());
  for (size_t i = 0; i < vertexNumbers.size(); ++i) {
    const int32_t number = vertexNumbers[i];
    if (number < 0 || size_t(number) >= m_vertices.size()) {
      positions[i] = Vec3(0, 0, 0);
      continue;
    }
    const SkinVertex& vertex = m_vertices[size_t(number)];
    if (vertex.weights.empty()) {
      positions[i] = vertex.point;
    } else if (firstBoneOnly || vertex.weights.size() == 1) {
      const SkinWeight& w = vertex.weights[0];
      positions[i] = skeleton.bone(w.bone).worldMatrix.transformPoint(w.offset);
    } else {
      Vec3 sum(0, 0, 0);
      for (const SkinWeight& w : vertex.weights)
        sum = sum + skeleton.bone(w.bone).worldMatrix.transformPoint(w.offset) * w.weight;
      positions[i] = sum;
    }
  }
  return true;
}

}  // namespace orka::tes2::geom
