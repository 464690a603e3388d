#pragma once
// Reads a sound file whole: opens it through the file manager, copies it into a
// memory stream (class 0x80619afd from the class registry) and releases the
// file, so parsing makes no file-system calls. read, skip, tell and seek act on
// the memory copy. One instance, owned by the sound start-up; main thread only.
#include <cstdint>
#include <string>

namespace orka::tes2::io {
class IMemoryStream;
}

namespace orka::tes2::sound {

class SoundFileReader {
 public:
  SoundFileReader() = default;
  virtual ~SoundFileReader();
  SoundFileReader(const SoundFileReader&) = delete;
  SoundFileReader& operator=(const SoundFileReader&) = delete;

  // False, with a log message, when the file is missing or cannot be copied.
  virtual bool open(const std::string& name);
  virtual uint32_t read(void* buffer, uint32_t count);
  virtual void close();
  virtual bool skip(uint32_t count);
  // The open file's size in bytes (0 when none is open).
  virtual uint32_t size();
  virtual uint32_t tell();
  // Offset from the beginning; false past the end.
  virtual bool seek(uint32_t offset);

 private:
  io::IMemoryStream* m_memory = nullptr;
  uint32_t m_size = 0;
};

}  // namespace orka::tes2::sound
