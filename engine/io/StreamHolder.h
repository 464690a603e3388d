#pragma once
// Holds one IStream reference, opened through the file manager; what most
// loaders use to open and read a file. Destroying or resetting the holder
// releases the stream. The data operations need a held stream.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/io/IStream.h"

namespace orka::tes2::io {

class StreamHolder {
 public:
  StreamHolder() = default;
  // Takes over the caller's reference.
  explicit StreamHolder(IStream* stream) : m_stream(stream) {}
  ~StreamHolder() { reset(); }
  StreamHolder(const StreamHolder&) = delete;
  StreamHolder& operator=(const StreamHolder&) = delete;

  // Releases the held stream, then opens through g_fileManager; true when a
  // stream was obtained.
  bool open(const std::string& path, int32_t creation, int32_t access, uint32_t flags);
  bool isValid() const { return m_stream != nullptr; }
  void reset();
  // Replaces the held stream, taking over the caller's reference.
  void attach(IStream* stream);
  IStream* get() const { return m_stream; }
  IStream* operator->() const { return m_stream; }

  uint32_t read(void* buffer, uint32_t n) { return m_stream->read(buffer, n); }
  uint32_t write(const void* buffer, uint32_t n) { return m_stream->write(buffer, n); }
  bool seek(int32_t origin, int32_t offset) { return m_stream->seek(origin, offset); }
  uint32_t bytesLeft() { return m_stream->bytesLeft(); }
  uint32_t getSize() { return m_stream->getSize(); }

  bool readInt32(int32_t& out);
  bool readByte(uint8_t& out);
  bool writeInt32(int32_t value);
  // The characters only, without length or terminator; true when all were written.
  bool writeString(const std::string& text);
  uint32_t writeText(const std::ostringstream& text);
  // Reads up to the delimiter (consumed, not stored). False when no character
  // was stored. A line holds at most 4,095 characters; a longer one is handed
  // out in pieces of that length.
  bool readLine(std::string& out, char delimiter = '\n');

 private:
  IStream* m_stream = nullptr;
};

}  // namespace orka::tes2::io
