#pragma once
// A wave file read whole through the sound file reader: its 18-byte format
// record and its sample data. Only 16-bit PCM with one or two channels is
// accepted; every tag and size is checked against the file, chunks between
// "fmt " and "data" are skipped, and a data length past the file is cut to
// the whole frames present. Reference counted: destroys itself at zero.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/SoundApi.h"

namespace orka::tes2::sound {

class SoundFileReader;

class WaveFile {
 public:
  WaveFile() = default;
  WaveFile(const WaveFile&) = delete;
  WaveFile& operator=(const WaveFile&) = delete;

  uint32_t addRef() { return ++m_refs; }
  uint32_t release();

  // Reads the file through the device's reader (a reader of its own when no
  // device exists). False, with a message naming the file, when it does not
  // open or is refused.
  bool open(const std::string& name);
  // Parses an already opened reader (closes it afterwards).
  bool read(SoundFileReader& reader, const std::string& name);

  const platform::WAVEFORMATEX& format() const { return m_format; }
  const std::vector<uint8_t>& data() const { return m_data; }
  std::vector<uint8_t>& data() { return m_data; }
  uint32_t dataSize() const { return static_cast<uint32_t>(m_data.size()); }
  const std::string& fileName() const { return m_fileName; }

 private:
  ~WaveFile() = default;

  platform::WAVEFORMATEX m_format;
  std::vector<uint8_t> m_data;
  std::string m_fileName;
  uint32_t m_refs = 1;
};

}  // namespace orka::tes2::sound
