#include "engine/sound/WaveFile.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundFileReader.h"
#include "engine/sound/SoundLog.h"

namespace orka::tes2::sound {

namespace {

bool readTag(SoundFileReader& reader, char tag[4]) { return reader.read(tag, 4) == 4; }

bool readU32(SoundFileReader& reader, uint32_t& value) {
  uint8_t bytes[4];
  if (reader.read(bytes, 4) != 4) return false;
  value = getLE32(bytes);
  return true;
}

bool refuse(const std::string& name, const char* why) {
  ORKA_SOUND_LOG(DTError) << "Sound file " << name << " refused: " << why;
  return false;
}

}  // namespace

uint32_t WaveFile::release() {
  uint32_t left = --m_refs;
  if (left == 0) delete this;
  return left;
}

bool WaveFile::open(const std::string& name) {
  SoundFileReader* reader = g_soundDevice ? g_soundDevice->getFileReader() : nullptr;
  SoundFileReader own;
  if (!reader) reader = &own;
  if (!reader->open(name)) return false;
  return read(*reader, name);
}

bool WaveFile::read(SoundFileReader& reader, const std::string& name) {
  m_fileName = name;
  m_data.clear();
  bool ok = [&] {
    char tag[4];
    uint32_t length = 0;
    if (!readTag(reader, tag) || std::memcmp(tag, "RIFF", 4) != 0) return refuse(name, "no RIFF header");
    if (!readU32(reader, length) || !readTag(reader, tag) || std::memcmp(tag, "WAVE", 4) != 0)
      return refuse(name, "not a WAVE file");
    // RIFF chunks: a tag, a length and the body, padded to an even size.
    bool haveFormat = false;
    for (;;) {
      if (!readTag(reader, tag) || !readU32(reader, length))
        return refuse(name, haveFormat ? "no data chunk" : "no fmt chunk");
      uint32_t left = reader.size() - reader.tell();
      if (std::memcmp(tag, "fmt ", 4) == 0 && !haveFormat) {
        if (length < 16) return refuse(name, "fmt chunk too short");
        if (length > left) return refuse(name, "fmt chunk cut short");
        uint8_t record[18] = {};
        uint32_t take = length < 18 ? length : 18;
        reader.read(record, take);
        m_format.wFormatTag = getLE16(record);
        m_format.nChannels = getLE16(record + 2);
        m_format.nSamplesPerSec = getLE32(record + 4);
        m_format.nAvgBytesPerSec = getLE32(record + 8);
        m_format.nBlockAlign = getLE16(record + 12);
        m_format.wBitsPerSample = getLE16(record + 14);
        m_format.cbSize = 18;
        // The rest of a longer record is not ours to keep.
        reader.skip(length - take + (length & 1));
        if (m_format.wFormatTag != platform::WAVE_FORMAT_PCM || m_format.wBitsPerSample != 16)
          return refuse(name, "not 16-bit PCM");
        if (m_format.nChannels == 0 || m_format.nChannels > 2) return refuse(name, "not 1 or 2 channels");
        if (m_format.nSamplesPerSec == 0) return refuse(name, "sample rate 0");
        haveFormat = true;
        continue;
      }
      if (std::memcmp(tag, "data", 4) == 0) {
        if (!haveFormat) return refuse(name, "data before fmt chunk");
        uint32_t frame = m_format.nChannels * 2u;
        uint32_t size = length;
        if (size > left) {
          ORKA_SOUND_LOG(DTError) << "Sound file " << name << ": data length " << length << " cut to the "
                                  << left << " bytes present";
          size = left;
        }
        size -= size % frame;
        if (size == 0) return refuse(name, "no sample data");
        m_data.resize(size);
        m_data.resize(reader.read(m_data.data(), size));
        return true;
      }
      // Any other chunk is skipped.
      uint64_t skip = static_cast<uint64_t>(length) + (length & 1);
      if (skip > left) return refuse(name, haveFormat ? "no data chunk" : "no fmt chunk");
      reader.skip(static_cast<uint32_t>(skip));
    }
  }();
  reader.close();
  if (!ok) m_data.clear();
  return ok;
}

}  // namespace orka::tes2::sound
