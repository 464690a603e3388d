#pragma once
// Our stand-in for the sound output interface that the engine's sound layer is
// written against: a device with capabilities and a cooperative level, one
// primary buffer that carries the output format and the 3D listener, and
// secondary buffers (rings of PCM data that loop while playing) with volume in
// hundredths of a decibel, frequency, pan and an optional 3D face. Result codes,
// flags and record sizes keep the platform's numeric values. 3D settings may be
// deferred and then committed together by the listener.
// Backed by OpenAL Soft (see AlSoundDevice.h). Every object may be called from
// any thread; a device serialises its own objects.
#include <cstdint>

namespace orka::platform {

using SoundResult = int32_t;
inline bool soundFailed(SoundResult r) { return r < 0; }

constexpr SoundResult DS_OK = 0;
constexpr SoundResult DSERR_OUTOFMEMORY = static_cast<int32_t>(0x8007000E);
constexpr SoundResult DSERR_INVALIDPARAM = static_cast<int32_t>(0x80070057);
constexpr SoundResult DSERR_GENERIC = static_cast<int32_t>(0x80004005);
constexpr SoundResult DSERR_NOINTERFACE = static_cast<int32_t>(0x80004002);
constexpr SoundResult DSERR_UNSUPPORTED = static_cast<int32_t>(0x80004001);
constexpr SoundResult DSERR_ALLOCATED = static_cast<int32_t>(0x8878000A);
constexpr SoundResult DSERR_CONTROLUNAVAIL = static_cast<int32_t>(0x8878001E);
constexpr SoundResult DSERR_INVALIDCALL = static_cast<int32_t>(0x88780032);
constexpr SoundResult DSERR_PRIOLEVELNEEDED = static_cast<int32_t>(0x88780046);
constexpr SoundResult DSERR_BADFORMAT = static_cast<int32_t>(0x88780064);
constexpr SoundResult DSERR_NODRIVER = static_cast<int32_t>(0x88780078);
constexpr SoundResult DSERR_UNINITIALIZED = static_cast<int32_t>(0x887800AA);
constexpr SoundResult DSERR_NOAGGREGATION = static_cast<int32_t>(0x80040110);

// Cooperative levels.
constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;
constexpr uint32_t DSSCL_EXCLUSIVE = 3;
constexpr uint32_t DSSCL_WRITEPRIMARY = 4;

// Buffer capability flags.
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr uint32_t DSBCAPS_STATIC = 0x00000002;
constexpr uint32_t DSBCAPS_LOCHARDWARE = 0x00000004;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr uint32_t DSBCAPS_CTRL3D = 0x00000010;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x00000040;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;
constexpr uint32_t DSBCAPS_MUTE3DATMAXDISTANCE = 0x00020000;

// Device capability flags.
constexpr uint32_t DSCAPS_PRIMARYMONO = 0x00000001;
constexpr uint32_t DSCAPS_PRIMARYSTEREO = 0x00000002;
constexpr uint32_t DSCAPS_PRIMARY16BIT = 0x00000008;
constexpr uint32_t DSCAPS_CONTINUOUSRATE = 0x00000010;
constexpr uint32_t DSCAPS_SECONDARYMONO = 0x00000100;
constexpr uint32_t DSCAPS_SECONDARYSTEREO = 0x00000200;
constexpr uint32_t DSCAPS_SECONDARY8BIT = 0x00000400;
constexpr uint32_t DSCAPS_SECONDARY16BIT = 0x00000800;

constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x2;
constexpr uint32_t DSBPLAY_LOOPING = 0x1;
constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_CENTER = 0;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 100000;
// A ring shorter than this is refused: cursor arithmetic divides by its size.
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

// 3D settings: applied at once, or held until CommitDeferredSettings.
constexpr uint32_t DS3D_IMMEDIATE = 0;
constexpr uint32_t DS3D_DEFERRED = 1;
constexpr uint32_t DS3DMODE_NORMAL = 0;
constexpr uint32_t DS3DMODE_HEADRELATIVE = 1;
constexpr uint32_t DS3DMODE_DISABLE = 2;
constexpr float DS3D_DEFAULTMINDISTANCE = 1.0f;
constexpr float DS3D_DEFAULTMAXDISTANCE = 1000000000.0f;
constexpr uint32_t DS3D_DEFAULTCONEANGLE = 360;
constexpr int32_t DS3D_DEFAULTCONEOUTSIDEVOLUME = DSBVOLUME_MAX;
constexpr float DS3D_DEFAULTDOPPLERFACTOR = 1.0f;
constexpr float DS3D_MAXDOPPLERFACTOR = 10.0f;
constexpr float DS3D_DEFAULTROLLOFFFACTOR = 1.0f;
constexpr float DS3D_MAXROLLOFFFACTOR = 10.0f;
constexpr float DS3D_DEFAULTDISTANCEFACTOR = 1.0f;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// A 16-byte identifier of devices and 3D algorithms.
struct SoundGuid {
  uint32_t data1 = 0;
  uint16_t data2 = 0, data3 = 0;
  uint8_t data4[8] = {};
};
static_assert(sizeof(SoundGuid) == 16);
bool operator==(const SoundGuid& a, const SoundGuid& b);

extern const SoundGuid DSDEVID_DefaultPlayback;
extern const SoundGuid DS3DALG_DEFAULT;
extern const SoundGuid DS3DALG_NO_VIRTUALIZATION;

// A vector in the platform's left-handed frame: x right, y up, z ahead.
struct SoundVector {
  float x = 0, y = 0, z = 0;
};

#pragma pack(push, 2)
// The PCM format record; the platform's 18 bytes, packed as there.
struct WAVEFORMATEX {
  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
  uint16_t cbSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

// Device capabilities: 24 32-bit fields, 96 bytes; dwSize must be 96.
struct DSCAPS {
  uint32_t dwSize = 0;
  uint32_t dwFlags = 0;
  uint32_t dwMinSecondarySampleRate = 0;
  uint32_t dwMaxSecondarySampleRate = 0;
  uint32_t dwPrimaryBuffers = 0;
  uint32_t dwMaxHwMixingAllBuffers = 0;
  uint32_t dwMaxHwMixingStaticBuffers = 0;
  uint32_t dwMaxHwMixingStreamingBuffers = 0;
  uint32_t dwFreeHwMixingAllBuffers = 0;
  uint32_t dwFreeHwMixingStaticBuffers = 0;
  uint32_t dwFreeHwMixingStreamingBuffers = 0;
  uint32_t dwMaxHw3DAllBuffers = 0;
  uint32_t dwMaxHw3DStaticBuffers = 0;
  uint32_t dwMaxHw3DStreamingBuffers = 0;
  uint32_t dwFreeHw3DAllBuffers = 0;
  uint32_t dwFreeHw3DStaticBuffers = 0;
  uint32_t dwFreeHw3DStreamingBuffers = 0;
  uint32_t dwTotalHwMemBytes = 0;
  uint32_t dwFreeHwMemBytes = 0;
  uint32_t dwMaxContigFreeHwMemBytes = 0;
  uint32_t dwUnlockTransferRateHwBuffers = 0;
  uint32_t dwPlayCpuOverheadSwBuffers = 0;
  uint32_t dwReserved1 = 0;
  uint32_t dwReserved2 = 0;
};
static_assert(sizeof(DSCAPS) == 96);
constexpr uint32_t c_dsCapsSize = 96;

// Buffer capabilities; dwSize must be 20.
struct DSBCAPS {
  uint32_t dwSize = 0;
  uint32_t dwFlags = 0;
  uint32_t dwBufferBytes = 0;
  uint32_t dwUnlockTransferRate = 0;
  uint32_t dwPlayCpuOverhead = 0;
};
static_assert(sizeof(DSBCAPS) == 20);
constexpr uint32_t c_dsbCapsSize = 20;

// What CreateSoundBuffer makes. dwSize carries the platform's record size, 36
// (its format field is a 32-bit pointer there; here it is a native pointer, so
// the struct itself is larger on 64-bit).
struct DSBUFFERDESC {
  uint32_t dwSize = 0;
  uint32_t dwFlags = 0;
  uint32_t dwBufferBytes = 0;
  uint32_t dwReserved = 0;
  const WAVEFORMATEX* lpwfxFormat = nullptr;
  SoundGuid guid3DAlgorithm;
};
constexpr uint32_t c_dsBufferDescSize = 36;

// The faces an object may be asked for.
enum class SoundIid : uint32_t {
  Buffer = 1,      // IDirectSoundBuffer
  Buffer8 = 2,     // IDirectSoundBuffer8
  Buffer3D = 3,    // IDirectSound3DBuffer (buffers made with DSBCAPS_CTRL3D)
  Listener3D = 4,  // IDirectSound3DListener (the primary buffer made with DSBCAPS_CTRL3D)
  Loopback = 5,    // ISoundLoopback (the device of a loopback output)
};

// Reference counting as the platform has it: an object starts with one
// reference; QueryInterface adds one to the face it answers.
class ISoundObject {
 public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  virtual SoundResult QueryInterface(SoundIid iid, void** out) = 0;

 protected:
  ~ISoundObject() = default;
};

class IDirectSoundBuffer : public ISoundObject {
 public:
  virtual SoundResult GetCaps(DSBCAPS* caps) = 0;
  // Byte offsets in the ring: what plays now, and the first byte not yet handed
  // to the mixer (writing between the two is unsafe).
  virtual SoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
  // Copies at most size bytes of the format; written gets the count.
  virtual SoundResult GetFormat(WAVEFORMATEX* format, uint32_t size, uint32_t* written) = 0;
  virtual SoundResult GetVolume(int32_t* volume) = 0;
  virtual SoundResult GetPan(int32_t* pan) = 0;
  virtual SoundResult GetFrequency(uint32_t* frequency) = 0;
  virtual SoundResult GetStatus(uint32_t* status) = 0;
  // Gives up to two regions (the second when the span wraps round the ring).
  virtual SoundResult Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1, void** region2,
                           uint32_t* bytes2, uint32_t flags) = 0;
  virtual SoundResult Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
  virtual SoundResult SetCurrentPosition(uint32_t position) = 0;
  virtual SoundResult SetFormat(const WAVEFORMATEX* format) = 0;
  virtual SoundResult SetVolume(int32_t volume) = 0;
  virtual SoundResult SetPan(int32_t pan) = 0;
  virtual SoundResult SetFrequency(uint32_t frequency) = 0;
  virtual SoundResult Stop() = 0;
  virtual SoundResult Unlock(void* region1, uint32_t bytes1, void* region2, uint32_t bytes2) = 0;

 protected:
  ~IDirectSoundBuffer() = default;
};

class IDirectSoundBuffer8 : public IDirectSoundBuffer {
 protected:
  ~IDirectSoundBuffer8() = default;
};

class IDirectSound3DBuffer : public ISoundObject {
 public:
  virtual SoundResult GetConeAngles(uint32_t* inside, uint32_t* outside) = 0;
  virtual SoundResult GetConeOrientation(SoundVector* orientation) = 0;
  virtual SoundResult GetConeOutsideVolume(int32_t* volume) = 0;
  virtual SoundResult GetMaxDistance(float* distance) = 0;
  virtual SoundResult GetMinDistance(float* distance) = 0;
  virtual SoundResult GetMode(uint32_t* mode) = 0;
  virtual SoundResult GetPosition(SoundVector* position) = 0;
  virtual SoundResult GetVelocity(SoundVector* velocity) = 0;
  virtual SoundResult SetConeAngles(uint32_t inside, uint32_t outside, uint32_t apply) = 0;
  virtual SoundResult SetConeOrientation(float x, float y, float z, uint32_t apply) = 0;
  virtual SoundResult SetConeOutsideVolume(int32_t volume, uint32_t apply) = 0;
  virtual SoundResult SetMaxDistance(float distance, uint32_t apply) = 0;
  virtual SoundResult SetMinDistance(float distance, uint32_t apply) = 0;
  virtual SoundResult SetMode(uint32_t mode, uint32_t apply) = 0;
  virtual SoundResult SetPosition(float x, float y, float z, uint32_t apply) = 0;
  virtual SoundResult SetVelocity(float x, float y, float z, uint32_t apply) = 0;

 protected:
  ~IDirectSound3DBuffer() = default;
};

class IDirectSound3DListener : public ISoundObject {
 public:
  virtual SoundResult GetDistanceFactor(float* factor) = 0;
  virtual SoundResult GetDopplerFactor(float* factor) = 0;
  virtual SoundResult GetOrientation(SoundVector* front, SoundVector* top) = 0;
  virtual SoundResult GetPosition(SoundVector* position) = 0;
  virtual SoundResult GetRolloffFactor(float* factor) = 0;
  virtual SoundResult GetVelocity(SoundVector* velocity) = 0;
  virtual SoundResult SetDistanceFactor(float factor, uint32_t apply) = 0;
  virtual SoundResult SetDopplerFactor(float factor, uint32_t apply) = 0;
  virtual SoundResult SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY, float topZ,
                                     uint32_t apply) = 0;
  virtual SoundResult SetPosition(float x, float y, float z, uint32_t apply) = 0;
  virtual SoundResult SetRolloffFactor(float factor, uint32_t apply) = 0;
  virtual SoundResult SetVelocity(float x, float y, float z, uint32_t apply) = 0;
  // Applies every deferred 3D setting of the listener and the device's buffers at once.
  virtual SoundResult CommitDeferredSettings() = 0;

 protected:
  ~IDirectSound3DListener() = default;
};

class IDirectSound8 : public ISoundObject {
 public:
  virtual SoundResult CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) = 0;
  virtual SoundResult GetCaps(DSCAPS* caps) = 0;
  // window may be null (a program without a window).
  virtual SoundResult SetCooperativeLevel(void* window, uint32_t level) = 0;

 protected:
  ~IDirectSound8() = default;
};

// The loopback output's face: mixes frames on demand into memory, in the
// device's format (interleaved channels, 32-bit floats or 16-bit integers).
class ISoundLoopback : public ISoundObject {
 public:
  virtual SoundResult Render(void* out, uint32_t frames) = 0;

 protected:
  ~ISoundLoopback() = default;
};

// A loopback output: renders only when asked, so tests move cursors exactly.
struct LoopbackFormat {
  uint32_t rate = 22050;
  uint32_t channels = 1;  // 1 or 2
  bool floatSamples = true;
  // Mono sources that count as hardware 3D voices; 0 takes what the library gives.
  uint32_t monoSources = 0;
};

// Opens a device: DSDEVID_DefaultPlayback (or null) is the default playback
// device; any other id names no device. Fails with DSERR_NODRIVER when there is
// no device to open.
SoundResult DirectSoundCreate8(const SoundGuid* device, IDirectSound8** out, void* outer);
SoundResult createLoopbackSound(const LoopbackFormat& format, IDirectSound8** out);

// What the default playback device opens (tests and headless runs): the real
// device, a loopback output of the given format, or nothing.
enum class PlaybackChoice { Device, Loopback, Nothing };
void setDefaultPlayback(PlaybackChoice choice, const LoopbackFormat& format = {});

// A PCM format record with its block and byte rate filled in.
WAVEFORMATEX pcmFormat(uint16_t channels, uint32_t rate, uint16_t bits = 16);

// Hundredths of a decibel to a gain factor: 10^(v/2000).
float volumeToGain(int32_t volume);

}  // namespace orka::platform
