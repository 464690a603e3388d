#pragma once
// A buffer on a plain voice (mono or stereo, not positioned) with a pan.
#include "engine/sound/SoundBuffer.h"

namespace orka::tes2::sound {

class Sound2DBuffer : public SoundBuffer {
 public:
  virtual void reserved2D() {}
  virtual float getPan() { return m_pan; }
  // Whether the sample has two channels.
  virtual bool isStereo();

 protected:
  void applyOwnChanges() override;
  void syncOwn() override;

 private:
  float m_pan = 0.0f;  // centred; nothing sets it
};

// Null when memory runs out.
Sound2DBuffer* create2DBuffer();

}  // namespace orka::tes2::sound
