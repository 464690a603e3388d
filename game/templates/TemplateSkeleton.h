#pragma once
// Skeleton loading and bone lookup shared by the template kinds that carry a
// skeleton (animated bundles and soldiers). Scripts write bone names with "_"
// for their blanks.
#include <cstdint>
#include <string>

namespace orka::tes2::geom {
class Skeleton;
}

namespace orka::ks {

// The skeleton read from the file, or null when it does not load (its block
// goes back to the skeleton pool).
tes2::geom::Skeleton* loadTemplateSkeleton(const std::string& path);
// The bone name table's id of a script's bone name (any case), -1 when unknown.
int findScriptBoneName(std::string name);
// The index of the skeleton's bone with that script name, or Skeleton::c_noBone.
uint16_t findScriptBone(const tes2::geom::Skeleton& skeleton, const std::string& name);

}  // namespace orka::ks
