#pragma once
// A skin file: for every vertex of an animated mesh the bones that move it,
// with weights and the vertex's position in each bone's space. Read once,
// bound to one skeleton, then asked for skinned positions.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2::io {
class IStream;
}

namespace orka::tes2::geom {

class Skeleton;

struct SkinWeight {
  uint16_t bone = 0;  // skin bone before binding, skeleton bone after
  float weight = 0.0f;
  Vec3 offset;
};

struct SkinVertex {
  Vec3 point;
  std::vector<SkinWeight> weights;
};

class Skin {
 public:
  // Opens fileName through the file manager when stream is null; ok only when
  // the whole skin was read. A refused skin stays empty.
  Skin(const std::string& fileName, bool& ok, io::IStream* stream);
  ~Skin();
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;

  const std::string& getName() const { return m_name; }
  int32_t getVersion() const { return m_version; }
  bool isBound() const { return m_bound; }
  // Every vertex follows at most one bone: skinned positions then stand for
  // the mesh, so hardware conversion bounds the mesh by them.
  bool isSingleBoneKind() const;
  const std::vector<SkinVertex>& getVertices() const { return m_vertices; }

  // Resolves the bone names against the skeleton once; weights of bones the
  // skeleton lacks are dropped.
  const std::vector<SkinVertex>& bind(const Skeleton& skeleton);
  // The positions of the listed vertices with the skeleton's current bones.
  bool skinVertices(const Skeleton& skeleton, std::vector<Vec3>& positions,
                    const std::vector<int32_t>& vertexNumbers, bool firstBoneOnly);

 private:
  bool read(const std::string& fileName, io::IStream* stream);
  int32_t accountedBytes() const;

  std::string m_name;
  int32_t m_version = 0;
  std::vector<SkinVertex> m_vertices;
  std::vector<int32_t> m_boneList;  // bone-name index per skin bone
  std::vector<uint16_t> m_boneMap;  // skeleton bone per skin bone
  bool m_bound = false;
  int32_t m_accounted = 0;
};

}  // namespace orka::tes2::geom
