// Streaming: 32 looping buffers written through update into the voices of a
// loopback output, one update each per 1,102 rendered frames (the rendering
// itself is not timed), against memcpy of the same bytes from the sample into
// rings of the same size. Prints both throughputs and their ratio.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/core/ClassManager.h"
#include "engine/iofile/FileSystemModule.h"
#include "engine/sound/Sound2DBuffer.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundFileReader.h"
#include "engine/sound/Voice.h"
#include "tests/common/MemoryFileManager.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::sound;
using namespace orka::platform;

constexpr int c_buffers = 32;
constexpr uint32_t c_ring = 4410;
constexpr uint32_t c_stepFrames = 1102;
constexpr uint32_t c_sampleFrames = 220500;  // ten seconds at 22050 Hz
constexpr uint64_t c_bytesPerStep = uint64_t(c_buffers) * c_stepFrames * 2;

std::string sampleFile() {
  std::string body = "WAVEfmt ";
  auto u16 = [&](uint32_t v) {
    body += char(v & 0xff);
    body += char((v >> 8) & 0xff);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  };
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  body += "data";
  u32(c_sampleFrames * 2);
  for (uint32_t i = 0; i < c_sampleFrames; ++i) u16((i * 97) & 0xffff);
  std::string file = "RIFF";
  uint32_t size = uint32_t(body.size());
  for (int i = 0; i < 4; ++i) file += char((size >> (8 * i)) & 0xff);
  return file + body;
}

void BM_StreamUpdateIntoLoopbackVoices(benchmark::State& state) {
  g_classManager->registerModule(io::getFileSystemModule());
  orka::test::MemoryFileManager files;
  files.add("bench.wav", sampleFile());
  setDefaultPlayback(PlaybackChoice::Loopback, LoopbackFormat{});
  SoundFileReader reader;
  createSoundDevice();
  if (!g_soundDevice->init(nullptr, &reader)) std::abort();
  void* face = nullptr;
  g_soundDevice->getDirectSound()->QueryInterface(SoundIid::Loopback, &face);
  auto* loopback = static_cast<ISoundLoopback*>(face);

  WAVEFORMATEX format = pcmFormat(1, 22050);
  DSBUFFERDESC desc;
  desc.dwSize = c_dsBufferDescSize;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN;
  desc.dwBufferBytes = c_ring;
  desc.lpwfxFormat = &format;
  std::vector<IDirectSoundBuffer*> voices(c_buffers);
  std::vector<std::unique_ptr<Sound2DBuffer>> buffers;
  for (int i = 0; i < c_buffers; ++i) {
    if (soundFailed(g_soundDevice->getDirectSound()->CreateSoundBuffer(&desc, &voices[i], nullptr))) std::abort();
    voices[i]->Play(0, 0, DSBPLAY_LOOPING);
    buffers.emplace_back(create2DBuffer());
    if (!buffers.back()->load("bench.wav")) std::abort();
    buffers.back()->setVolume(1.0f / c_buffers);
    Voice lent;
    lent.buffer = voices[i];
    lent.loop = true;
    buffers.back()->attach(&lent);
    lent.buffer = nullptr;  // released below with the others
  }
  std::vector<float> mix(c_stepFrames);
  for (auto _ : state) {
    state.PauseTiming();
    loopback->Render(mix.data(), c_stepFrames);
    state.ResumeTiming();
    for (auto& buffer : buffers) {
      std::lock_guard<std::mutex> lock(buffer->getMutex());
      buffer->update();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c_bytesPerStep));
  buffers.clear();
  for (IDirectSoundBuffer* voice : voices) voice->Release();
  loopback->Release();
  destroySoundDevice();
}
BENCHMARK(BM_StreamUpdateIntoLoopbackVoices)->Unit(benchmark::kMicrosecond);

void BM_MemcpyDirect(benchmark::State& state) {
  std::string file = sampleFile();
  const uint8_t* sample = reinterpret_cast<const uint8_t*>(file.data()) + 44;
  uint32_t sampleBytes = c_sampleFrames * 2;
  std::vector<std::vector<uint8_t>> rings(c_buffers, std::vector<uint8_t>(c_ring));
  uint32_t read = 0, write = 0;
  const uint32_t step = c_stepFrames * 2;
  for (auto _ : state) {
    for (auto& ring : rings) {
      // The same span, wrapped at the ring's end as the buffers wrap it.
      uint32_t first = c_ring - write < step ? c_ring - write : step;
      std::memcpy(ring.data() + write, sample + read, first);
      std::memcpy(ring.data(), sample + read + first, step - first);
      benchmark::ClobberMemory();
    }
    write = (write + step) % c_ring;
    read = (read + step) % (sampleBytes - step);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c_bytesPerStep));
}
BENCHMARK(BM_MemcpyDirect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "Loopback", "streaming through update", "Direct", "memcpy alone");
  return 0;
}
