#include "tests/engine/sound/SoundTestSupport.h"

#include <cstdlib>

#include "engine/core/ByteOrder.h"
#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/iofile/FileSystemModule.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundListener.h"

namespace orka::test {

using namespace tes2;
using namespace tes2::sound;
using namespace platform;

namespace {

void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

std::vector<std::string>* g_lines = nullptr;

void record(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
            const std::string&) {
  if (g_lines) g_lines->push_back(message);
}

}  // namespace

std::string makeWav(const WavLayout& layout) {
  std::string body = "WAVE";
  body += "fmt ";
  put32(body, layout.fmtLength);
  put16(body, layout.formatTag);
  put16(body, layout.channels);
  put32(body, layout.rate);
  uint32_t block = layout.channels * layout.bits / 8;
  put32(body, layout.rate * block);
  put16(body, block);
  put16(body, layout.bits);
  body.append(layout.fmtLength > 16 ? layout.fmtLength - 16 : 0, '\0');
  body += layout.between;
  body += "data";
  uint32_t size = static_cast<uint32_t>(layout.samples.size() * 2);
  put32(body, layout.dataLength < 0 ? size : static_cast<uint32_t>(layout.dataLength));
  for (int16_t s : layout.samples) put16(body, static_cast<uint16_t>(s));
  std::string file = "RIFF";
  put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

std::string makeWav(std::vector<int16_t> samples) {
  WavLayout layout;
  layout.samples = std::move(samples);
  return makeWav(layout);
}

std::vector<int16_t> constantSamples(size_t count, int16_t value) { return std::vector<int16_t>(count, value); }

std::vector<int16_t> rampSamples(size_t count) {
  // Distinct non-zero values, so every position of the sample is recognisable.
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(1000 + 37 * (i % 800));
  return out;
}

bool runSox(const std::string& arguments) {
  std::string command = "sox " + arguments + " 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

std::vector<int16_t> wavSamples(const std::string& bytes) {
  std::vector<int16_t> out;
  size_t at = bytes.find("data");
  if (at == std::string::npos || at + 8 > bytes.size()) return out;
  auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  uint32_t length = getLE32(p + at + 4);
  size_t start = at + 8;
  size_t end = start + length < bytes.size() ? start + length : bytes.size();
  for (size_t i = start; i + 1 < end; i += 2) out.push_back(static_cast<int16_t>(getLE16(p + i)));
  return out;
}

LogRecorder::LogRecorder() {
  g_lines = &lines;
  setDebugHandler(DTError, &record);
  setDebugHandler(DTLog, &record);
}

LogRecorder::~LogRecorder() {
  setDebugHandler(DTError, nullptr);
  setDebugHandler(DTLog, nullptr);
  g_lines = nullptr;
}

bool LogRecorder::contains(const std::string& part) const {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

void SoundFixture::SetUp() {
  static bool registered = [] {
    g_classManager->registerModule(io::getFileSystemModule());
    return true;
  }();
  (void)registered;
  files.diskRoot = temp.str() + "/";
  openDevice(LoopbackFormat{});
}

void SoundFixture::openDevice(const LoopbackFormat& format) {
  TearDown();
  setDefaultPlayback(PlaybackChoice::Loopback, format);
  ASSERT_TRUE(createSoundDevice());
  ASSERT_TRUE(g_soundDevice->init(nullptr, &reader));
  ASSERT_TRUE(createAndInitListener());
  g_soundListener->commit();
  void* face = nullptr;
  ASSERT_EQ(g_soundDevice->getDirectSound()->QueryInterface(SoundIid::Loopback, &face), DS_OK);
  loopback = static_cast<ISoundLoopback*>(face);
}

void SoundFixture::TearDown() {
  voices.clear();
  if (loopback) loopback->Release();
  loopback = nullptr;
  destroySoundListener();
  destroySoundDevice();
  setDefaultPlayback(PlaybackChoice::Device);
}

Voice* SoundFixture::makeVoice(bool positioned, uint32_t bytes, uint32_t channels, uint32_t rate) {
  WAVEFORMATEX format = pcmFormat(static_cast<uint16_t>(channels), rate);
  DSBUFFERDESC desc;
  desc.dwSize = c_dsBufferDescSize;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
  desc.dwFlags |= positioned ? DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE : DSBCAPS_CTRLPAN;
  desc.dwBufferBytes = bytes;
  desc.lpwfxFormat = &format;
  if (positioned) desc.guid3DAlgorithm = DS3DALG_NO_VIRTUALIZATION;
  IDirectSoundBuffer* voice = nullptr;
  EXPECT_EQ(g_soundDevice->getDirectSound()->CreateSoundBuffer(&desc, &voice, nullptr), DS_OK);
  if (!voice) return nullptr;
  voice->SetVolume(DSBVOLUME_MIN);
  voice->Play(0, 0, DSBPLAY_LOOPING);
  voices.push_back(std::make_unique<Voice>());
  voices.back()->buffer = voice;
  voices.back()->bufferSize = bytes;
  return voices.back().get();
}

std::vector<float> SoundFixture::render(uint32_t frames) {
  std::vector<float> out(frames);
  EXPECT_EQ(loopback->Render(out.data(), frames), DS_OK);
  return out;
}

}  // namespace orka::test
