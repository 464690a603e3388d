#pragma once
// What the device renderer makes at init while the texture list, the block
// clusters, the shader programs and the sorter have no factories yet.
#include <memory>

#include "engine/rend/RendererParts.h"

namespace orka::tes2 {

// Makes only depth textures (over a surface given later); everything else null.
std::unique_ptr<ITextureList> makeStandInTextureList(IPCRenderer& renderer);
std::unique_ptr<IBlockClusterManager> makeStandInClusterManager();
std::unique_ptr<IShaderProgramCache> makeStandInProgramCache();
std::unique_ptr<ITranslucencySorter> makeStandInSorter();

}  // namespace orka::tes2
