// WAV files from the fuzzer's bytes: read by the wave reader, then loaded into
// a plain and a positioned buffer through the sample cache and streamed for a
// few updates into a voice of a loopback output. The cache must be empty again
// afterwards.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ClassManager.h"
#include "engine/iofile/FileSystemModule.h"
#include "engine/sound/Sound2DBuffer.h"
#include "engine/sound/Sound3DBuffer.h"
#include "engine/sound/Voice.h"
#include "engine/sound/WaveFile.h"
#include "fuzz/common/FuzzSupport.h"
#include "platform/sound/SoundApi.h"

using namespace orka::tes2;
using namespace orka::tes2::sound;
using namespace orka::platform;

namespace {

struct Output {
  IDirectSound8* device = nullptr;
  ISoundLoopback* loopback = nullptr;
  IDirectSoundBuffer* voice = nullptr;
};

// One loopback output with one looping mono voice for the whole run.
Output& output() {
  static Output out = [] {
    Output made;
    g_classManager->registerModule(io::getFileSystemModule());
    if (soundFailed(createLoopbackSound(LoopbackFormat{}, &made.device))) __builtin_trap();
    made.device->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE);
    void* face = nullptr;
    made.device->QueryInterface(SoundIid::Loopback, &face);
    made.loopback = static_cast<ISoundLoopback*>(face);
    WAVEFORMATEX format = pcmFormat(1, 22050);
    DSBUFFERDESC desc;
    desc.dwSize = c_dsBufferDescSize;
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN;
    desc.dwBufferBytes = 882;
    desc.lpwfxFormat = &format;
    if (soundFailed(made.device->CreateSoundBuffer(&desc, &made.voice, nullptr))) __builtin_trap();
    made.voice->Play(0, 0, DSBPLAY_LOOPING);
    return made;
  }();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  Output& out = output();
  orka::fuzz::MemoryFiles files;
  files.add("in.wav", std::string(reinterpret_cast<const char*>(data), size));

  auto* wave = new WaveFile();
  bool read = wave->open("in.wav");
  if (read && (wave->dataSize() == 0 || wave->dataSize() % (wave->format().nChannels * 2) != 0)) __builtin_trap();
  wave->release();
  {
    std::unique_ptr<Sound2DBuffer> flat(create2DBuffer());
    std::unique_ptr<Sound3DBuffer> positioned(create3DBuffer());
    bool loaded = flat->load("in.wav");
    if (loaded != read) __builtin_trap();
    positioned->load("in.wav");
    if (loaded) {
      flat->setVolume(1.0f);
      flat->setPitch(size % 2 ? 0.5f : 3.0f);
      Voice lent;
      lent.buffer = out.voice;
      lent.loop = size % 3 == 0;
      if (!flat->attach(&lent)) __builtin_trap();
      lent.buffer = nullptr;  // the run's voice outlives this input
      float mix[300];
      for (int i = 0; i < 4 && flat->isActive(); ++i) {
        out.loopback->Render(mix, 300);
        flat->update();
        if (i == 2) flat->attach(nullptr);
      }
      flat->stop();
    }
  }
  if (!sampleCache().empty() || sampleMemory() != 0) __builtin_trap();
  return 0;
}
