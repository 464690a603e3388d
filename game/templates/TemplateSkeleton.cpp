#include "game/templates/TemplateSkeleton.h"

#include <algorithm>

#include "engine/geom/BoneNames.h"
#include "engine/geom/Skeleton.h"

namespace orka::ks {

using tes2::geom::Skeleton;

Skeleton* loadTemplateSkeleton(const std::string& path) {
  bool ok = false;
  auto* loaded = new Skeleton(path, ok, nullptr);
  if (ok) return loaded;
  delete loaded;
  return nullptr;
}

int findScriptBoneName(std::string name) {
  std::replace(name.begin(), name.end(), '_', ' ');
  return tes2::geom::BoneNames::instance().find(name);
}

uint16_t findScriptBone(const Skeleton& skeleton, const std::string& name) {
  const int id = findScriptBoneName(name);
  if (id < 0) return Skeleton::c_noBone;
  return skeleton.findBone(static_cast<uint16_t>(id));
}

}  // namespace orka::ks
