#pragma once
// Converts rectangles of pixels between texture formats; works in place on
// locked memory and allocates nothing.
#include "engine/core/RefCounted.h"
#include "engine/rend/ITextures.h"

namespace orka::tes2 {

class TextureConverter final : public RefCounted<ITextureConverter> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  bool convert(const TextureConversion& conversion) override;
  bool canConvert(TextureFormat from, TextureFormat to) override;
};

}  // namespace orka::tes2
