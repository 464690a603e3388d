#pragma once
// The OpenAL Soft objects behind the sound interface. A device owns one OpenAL
// device and context; every secondary buffer is one source that streams its
// ring through a short queue of segments: the play cursor is what the source
// has played, the write cursor the end of what is queued. A device's mutex
// guards all its objects and every OpenAL call made for them; the playback
// device feeds the queues from a thread of its own every few milliseconds,
// keeping each one ahead of its source by more than the library mixes at a
// time (else the source runs dry, and a gap falls into its sound), a
// loopback device while it renders.
#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/SoundApi.h"

namespace orka::platform {

class AlSecondaryBuffer;
class AlPrimaryBuffer;

struct ListenerState {
  SoundVector position, velocity;
  SoundVector front{0, 0, 1}, top{0, 1, 0};
  float doppler = DS3D_DEFAULTDOPPLERFACTOR;
  float distance = DS3D_DEFAULTDISTANCEFACTOR;
  float rolloff = DS3D_DEFAULTROLLOFFFACTOR;
};

class AlDevice final : public IDirectSound8, public ISoundLoopback {
 public:
  // Null when OpenAL cannot open the device (or the loopback output).
  static AlDevice* open(const LoopbackFormat* loopback);

  uint32_t AddRef() override;
  uint32_t Release() override;
  SoundResult QueryInterface(SoundIid iid, void** out) override;
  SoundResult CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) override;
  SoundResult GetCaps(DSCAPS* caps) override;
  SoundResult SetCooperativeLevel(void* window, uint32_t level) override;
  SoundResult Render(void* out, uint32_t frames) override;

  // For the buffers, under the mutex.
  std::mutex& mutex() { return m_mutex; }
  void bind();
  uint32_t cooperativeLevel() const { return m_cooperativeLevel; }
  uint32_t mixRate() const { return m_mixRate; }
  // How much of its sound each source of a playback device keeps queued ahead
  // of what it has played, in seconds; 0 on a loopback device, whose Render
  // feeds the queues before each step it mixes.
  double leadSeconds() const { return m_leadSeconds; }
  const ListenerState& listener() const { return m_listener; }
  ListenerState& pendingListener() { return m_pendingListener; }
  void markListenerPending() { m_listenerPending = true; }
  void applyListener();
  SoundResult commitDeferred();
  void forget(AlSecondaryBuffer* buffer, bool hardware, uint32_t channels);
  void forgetPrimary() { m_primary = nullptr; }

 private:
  AlDevice() = default;
  ~AlDevice();
  bool start(const LoopbackFormat* loopback);
  void pumpLoop();

  std::atomic<uint32_t> m_refs{1};
  std::mutex m_mutex;
  ALCdevice* m_device = nullptr;
  ALCcontext* m_context = nullptr;
  bool m_loopback = false;
  uint32_t m_frameBytes = 0;
  uint32_t m_mixRate = 0;
  double m_leadSeconds = 0;
  uint32_t m_cooperativeLevel = 0;
  uint32_t m_hwMonoLimit = 0, m_hwStereoLimit = 0;
  uint32_t m_hwMonoUsed = 0, m_hwStereoUsed = 0;
  std::vector<AlSecondaryBuffer*> m_buffers;
  AlPrimaryBuffer* m_primary = nullptr;
  ListenerState m_listener, m_pendingListener;
  bool m_listenerPending = false;

  std::thread m_pump;
  std::condition_variable m_wake;
  bool m_stopping = false;
};

struct Buffer3DState {
  SoundVector position, velocity;
  SoundVector coneOrientation{0, 0, 1};
  float minDistance = DS3D_DEFAULTMINDISTANCE;
  float maxDistance = DS3D_DEFAULTMAXDISTANCE;
  uint32_t coneInside = DS3D_DEFAULTCONEANGLE, coneOutside = DS3D_DEFAULTCONEANGLE;
  int32_t coneOutsideVolume = DS3D_DEFAULTCONEOUTSIDEVOLUME;
  uint32_t mode = DS3DMODE_NORMAL;
};

class AlSecondaryBuffer final : public IDirectSoundBuffer8, public IDirectSound3DBuffer {
 public:
  // Under the device's mutex; null when OpenAL gives no source.
  static AlSecondaryBuffer* create(AlDevice* device, const DSBUFFERDESC& desc, uint32_t ringBytes,
                                   bool hardware);

  uint32_t AddRef() override;
  uint32_t Release() override;
  SoundResult QueryInterface(SoundIid iid, void** out) override;

  SoundResult GetCaps(DSBCAPS* caps) override;
  SoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) override;
  SoundResult GetFormat(WAVEFORMATEX* format, uint32_t size, uint32_t* written) override;
  SoundResult GetVolume(int32_t* volume) override;
  SoundResult GetPan(int32_t* pan) override;
  SoundResult GetFrequency(uint32_t* frequency) override;
  SoundResult GetStatus(uint32_t* status) override;
  SoundResult Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1, void** region2,
                   uint32_t* bytes2, uint32_t flags) override;
  SoundResult Play(uint32_t reserved, uint32_t priority, uint32_t flags) override;
  SoundResult SetCurrentPosition(uint32_t position) override;
  SoundResult SetFormat(const WAVEFORMATEX* format) override;
  SoundResult SetVolume(int32_t volume) override;
  SoundResult SetPan(int32_t pan) override;
  SoundResult SetFrequency(uint32_t frequency) override;
  SoundResult Stop() override;
  SoundResult Unlock(void* region1, uint32_t bytes1, void* region2, uint32_t bytes2) override;

  SoundResult GetConeAngles(uint32_t* inside, uint32_t* outside) override;
  SoundResult GetConeOrientation(SoundVector* orientation) override;
  SoundResult GetConeOutsideVolume(int32_t* volume) override;
  SoundResult GetMaxDistance(float* distance) override;
  SoundResult GetMinDistance(float* distance) override;
  SoundResult GetMode(uint32_t* mode) override;
  SoundResult GetPosition(SoundVector* position) override;
  SoundResult GetVelocity(SoundVector* velocity) override;
  SoundResult SetConeAngles(uint32_t inside, uint32_t outside, uint32_t apply) override;
  SoundResult SetConeOrientation(float x, float y, float z, uint32_t apply) override;
  SoundResult SetConeOutsideVolume(int32_t volume, uint32_t apply) override;
  SoundResult SetMaxDistance(float distance, uint32_t apply) override;
  SoundResult SetMinDistance(float distance, uint32_t apply) override;
  SoundResult SetMode(uint32_t mode, uint32_t apply) override;
  SoundResult SetPosition(float x, float y, float z, uint32_t apply) override;
  SoundResult SetVelocity(float x, float y, float z, uint32_t apply) override;

  // Under the device's mutex: hands played segments back and queues more of the ring.
  void pump();
  // Under the device's mutex, after pump: how many frames of the mix the queue
  // still covers, for a buffer that will queue more (else none of the limit).
  uint32_t leadFrames(uint32_t mixRate, uint32_t limit);
  // Under the device's mutex: the deferred 3D settings, and the listener-bound ones.
  void commit3D();
  void applyListenerBound();

 private:
  struct Segment {
    ALuint id;
    uint32_t start, bytes;
  };

  AlSecondaryBuffer(AlDevice* device, const DSBUFFERDESC& desc, uint32_t ringBytes, bool hardware);
  ~AlSecondaryBuffer();
  bool is3D() const { return (m_flags & DSBCAPS_CTRL3D) != 0; }
  template <class F>
  SoundResult change3D(uint32_t apply, F&& f);
  void apply3D();
  void applyGain();
  void applyPan();
  void unqueueAll();
  uint32_t playCursor();
  uint32_t writeCursor();
  uint32_t queuedBytes() const;
  uint32_t leadBytes() const;
  ALuint freeId();

  std::atomic<uint32_t> m_refs{1};
  AlDevice* m_device;
  uint32_t m_flags;
  bool m_hardware;
  WAVEFORMATEX m_format;
  ALenum m_alFormat;
  std::vector<uint8_t> m_ring;
  uint32_t m_segmentBytes;
  ALuint m_source = 0;
  std::vector<ALuint> m_freeIds;
  uint32_t m_ids = 0;  // the OpenAL buffers made for the queue, free or queued
  std::deque<Segment> m_queue;
  uint32_t m_queuePos = 0;  // the ring offset of the next segment to queue
  bool m_playing = false;
  bool m_looping = false;
  uint32_t m_locks = 0;
  int32_t m_volume = DSBVOLUME_MAX;
  int32_t m_pan = DSBPAN_CENTER;
  uint32_t m_frequency = DSBFREQUENCY_ORIGINAL;
  Buffer3DState m_3d, m_pending3d;
  bool m_3dPending = false;
  bool m_mutedByDistance = false;
};

class AlPrimaryBuffer final : public IDirectSoundBuffer8, public IDirectSound3DListener {
 public:
  AlPrimaryBuffer(AlDevice* device, uint32_t flags);

  uint32_t AddRef() override;
  uint32_t Release() override;
  SoundResult QueryInterface(SoundIid iid, void** out) override;

  SoundResult GetCaps(DSBCAPS* caps) override;
  SoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) override;
  SoundResult GetFormat(WAVEFORMATEX* format, uint32_t size, uint32_t* written) override;
  SoundResult GetVolume(int32_t* volume) override;
  SoundResult GetPan(int32_t* pan) override;
  SoundResult GetFrequency(uint32_t* frequency) override;
  SoundResult GetStatus(uint32_t* status) override;
  SoundResult Lock(uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*, uint32_t) override;
  SoundResult Play(uint32_t reserved, uint32_t priority, uint32_t flags) override;
  SoundResult SetCurrentPosition(uint32_t) override { return DSERR_INVALIDCALL; }
  SoundResult SetFormat(const WAVEFORMATEX* format) override;
  SoundResult SetVolume(int32_t volume) override;
  SoundResult SetPan(int32_t pan) override;
  SoundResult SetFrequency(uint32_t) override { return DSERR_CONTROLUNAVAIL; }
  SoundResult Stop() override { return DS_OK; }
  SoundResult Unlock(void*, uint32_t, void*, uint32_t) override { return DSERR_INVALIDCALL; }

  SoundResult GetDistanceFactor(float* factor) override;
  SoundResult GetDopplerFactor(float* factor) override;
  SoundResult GetOrientation(SoundVector* front, SoundVector* top) override;
  SoundResult GetPosition(SoundVector* position) override;
  SoundResult GetRolloffFactor(float* factor) override;
  SoundResult GetVelocity(SoundVector* velocity) override;
  SoundResult SetDistanceFactor(float factor, uint32_t apply) override;
  SoundResult SetDopplerFactor(float factor, uint32_t apply) override;
  SoundResult SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY, float topZ,
                             uint32_t apply) override;
  SoundResult SetPosition(float x, float y, float z, uint32_t apply) override;
  SoundResult SetRolloffFactor(float factor, uint32_t apply) override;
  SoundResult SetVelocity(float x, float y, float z, uint32_t apply) override;
  SoundResult CommitDeferredSettings() override;

 private:
  ~AlPrimaryBuffer();
  template <class F>
  SoundResult changeListener(uint32_t apply, F&& f);

  std::atomic<uint32_t> m_refs{1};
  AlDevice* m_device;
  uint32_t m_flags;
  WAVEFORMATEX m_format;
  int32_t m_volume = DSBVOLUME_MAX;
  int32_t m_pan = DSBPAN_CENTER;
};

// Checks a PCM format the buffers can play: PCM, 1 or 2 channels, 8 or 16
// bits, a consistent block, a rate within the buffers' range.
bool isPlayableFormat(const WAVEFORMATEX& format);

// The platform's left-handed vectors in OpenAL's right-handed frame.
inline void toAl(const SoundVector& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace orka::platform
