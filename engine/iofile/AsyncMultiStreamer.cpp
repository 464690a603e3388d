#include "engine/iofile/AsyncMultiStreamer.h"

#include <algorithm>

namespace orka::tes2::io {

// ---- queue ----

StreamQueue::StreamQueue(IAsyncStream* stream, AsyncMultiStreamer* owner) : m_stream(stream), m_owner(owner) {
  m_stream->addRef();
}

StreamQueue::~StreamQueue() {
  // A queue released without removeQueue must not stay in the streamer's list.
  if (m_owner) m_owner->forget(this);
  for (Request& r : m_requests)
    if (r.request) r.request->release();
  m_stream->release();
}

IBase* StreamQueue::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IStreamQueue || iid == IID_IAsyncRequest) return this;
  return nullptr;
}

bool StreamQueue::start() {
  if (m_requests.empty()) return false;
  m_started = true;
  issue(0);
  return true;
}

int32_t StreamQueue::addRead(void* buffer, uint32_t offset, uint32_t size) {
  if (m_started) return -1;
  m_requests.push_back({nullptr, buffer, offset, size, 0, true});
  return static_cast<int32_t>(m_requests.size() - 1);
}

int32_t StreamQueue::addWrite(const void* buffer, uint32_t offset, uint32_t size) {
  if (m_started) return -1;
  // The buffer is only read from by the stream's beginWrite.
  m_requests.push_back({nullptr, const_cast<void*>(buffer), offset, size, 0, false});
  return static_cast<int32_t>(m_requests.size() - 1);
}

bool StreamQueue::isRequestDone(uint32_t index) {
  if (index >= m_requests.size() || !m_requests[index].request) return false;
  return m_requests[index].request->isDone();
}

uint32_t StreamQueue::getRequestResult(uint32_t index) {
  return index < m_requests.size() ? m_requests[index].transferred : 0;
}

void StreamQueue::issue(size_t index) {
  // Iterative, so that a long chain of transfers that complete at once does
  // not nest one call per request.
  for (;;) {
    Request& r = m_requests[index];
    IAsyncRequest* request = r.read ? m_stream->beginRead(r.buffer, r.offset, r.size)
                                    : m_stream->beginWrite(r.buffer, r.offset, r.size);
    if (r.request) r.request->release();
    r.request = request;
    if (!request) {
      m_inFlight = -1;  // the stream cannot start it: the queue ends early
      return;
    }
    m_inFlight = static_cast<int32_t>(index);
    if (!request->isDone()) return;
    r.transferred = r.read ? m_stream->endRead(request) : m_stream->endWrite(request);
    if (++index >= m_requests.size()) {
      m_inFlight = -1;
      return;
    }
  }
}

void StreamQueue::poll() {
  if (m_inFlight < 0) return;
  Request& r = m_requests[static_cast<size_t>(m_inFlight)];
  if (!r.request->isDone()) return;
  r.transferred = r.read ? m_stream->endRead(r.request) : m_stream->endWrite(r.request);
  const size_t next = static_cast<size_t>(m_inFlight) + 1;
  if (next < m_requests.size()) {
    issue(next);
  } else {
    m_inFlight = -1;
  }
}

// ---- streamer ----

AsyncMultiStreamer::~AsyncMultiStreamer() {
  for (StreamQueue* queue : m_queues) queue->detach();
}

IBase* AsyncMultiStreamer::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IAsyncMultiStreamer) return this;
  return nullptr;
}

IStreamQueue* AsyncMultiStreamer::createQueue(IAsyncStream* stream) {
  if (!stream) return nullptr;
  auto* queue = new StreamQueue(stream, this);
  m_queues.push_back(queue);
  return queue;
}

int32_t AsyncMultiStreamer::removeQueue(IStreamQueue* queue) {
  auto it = std::find(m_queues.begin(), m_queues.end(), queue);
  if (it != m_queues.end()) {
    (*it)->detach();
    m_queues.erase(it);
  }
  return 0;
}

void AsyncMultiStreamer::forget(StreamQueue* queue) {
  auto it = std::find(m_queues.begin(), m_queues.end(), queue);
  if (it != m_queues.end()) m_queues.erase(it);
}

void AsyncMultiStreamer::update() {
  // Index loop: polling never adds or removes queues, but stay safe if it does.
  for (size_t i = 0; i < m_queues.size(); ++i) m_queues[i]->poll();
}

}  // namespace orka::tes2::io
