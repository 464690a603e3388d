#pragma once
// Computes mip levels as truncated means of boxes of level-0 pixels.
#include "engine/core/RefCounted.h"
#include "engine/rend/ITextures.h"

namespace orka::tes2 {

class AverageMipmapScaleFilter final : public RefCounted<IScaleFilter> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  bool scaleLevel(ITexture2D* source, int sourceLevel, ITexture2D* destination, int destinationLevel) override;
  bool buildMipmaps(ITexture2D* texture) override;
  ClassId getClassId() const { return CLSID_AverageMipmapScaleFilter; }
};

}  // namespace orka::tes2
