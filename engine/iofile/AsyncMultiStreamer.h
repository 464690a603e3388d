#pragma once
// The asynchronous multi-streamer and its queues. A queue issues its transfers
// one after another on its stream: each as soon as the previous completed,
// observed when a request is issued (polled at once) or when the streamer's
// update polls the queue. No thread of its own; main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/io/IAsyncMultiStreamer.h"

namespace orka::tes2::io {

constexpr ClassId CLSID_AsyncMultiStreamer = 0xab8d45fc;
constexpr const char* c_asyncMultiStreamerClassName = "orka.tes2.io.AsyncMultiStreamer.Standard";

class AsyncMultiStreamer;

class StreamQueue final : public RefCounted<IStreamQueue> {
 public:
  StreamQueue(IAsyncStream* stream, AsyncMultiStreamer* owner);

  IBase* queryInterface(InterfaceId iid) override;

  bool isDone() override { return m_started && m_inFlight < 0; }
  bool wait(uint32_t) override { return false; }
  bool start() override;
  int32_t addRead(void* buffer, uint32_t offset, uint32_t size) override;
  int32_t addWrite(const void* buffer, uint32_t offset, uint32_t size) override;
  uint32_t getRequestCount() override { return static_cast<uint32_t>(m_requests.size()); }
  bool isRequestDone(uint32_t index) override;
  uint32_t getRequestResult(uint32_t index) override;

  // Completes the transfer in flight when it is done and issues the next ones.
  void poll();
  void detach() { m_owner = nullptr; }

 private:
  struct Request {
    IAsyncRequest* request = nullptr;
    void* buffer = nullptr;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t transferred = 0;
    bool read = true;
  };
  ~StreamQueue() override;
  void issue(size_t index);

  IAsyncStream* m_stream;
  AsyncMultiStreamer* m_owner;  // null once removed or when the streamer went first
  std::vector<Request> m_requests;
  bool m_started = false;
  int32_t m_inFlight = -1;
};

class AsyncMultiStreamer final : public RefCounted<IAsyncMultiStreamer> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  // Null for a null stream.
  IStreamQueue* createQueue(IAsyncStream* stream) override;
  int32_t removeQueue(IStreamQueue* queue) override;
  void update() override;

  size_t queueCount() const { return m_queues.size(); }

 private:
  friend class StreamQueue;
  ~AsyncMultiStreamer() override;
  void forget(StreamQueue* queue);

  std::vector<StreamQueue*> m_queues;  // no references: users own their queues
};

}  // namespace orka::tes2::io
