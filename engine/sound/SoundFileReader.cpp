#include "engine/sound/SoundFileReader.h"

#include "engine/core/ClassManager.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/MemoryStream.h"
#include "engine/sound/SoundLog.h"

namespace orka::tes2::sound {

SoundFileReader::~SoundFileReader() { close(); }

bool SoundFileReader::open(const std::string& name) {
  close();
  if (!io::g_fileManager) {
    ORKA_SOUND_LOG(DTError) << "Sound file " << name << ": no file manager";
    return false;
  }
  io::IStream* file = io::g_fileManager->open(name, 2, 0, 0);
  if (!file) {
    // The game goes on without the sound: a line in the log, not an error box.
    ORKA_SOUND_LOG(DTLog) << "Sound file " << name << " not found";
    return false;
  }
  IBase* object = g_classManager ? g_classManager->createInstance(io::CLSID_MemoryStream, io::IID_IMemoryStream,
                                                                  nullptr)
                                 : nullptr;
  m_memory = object ? queryAs<io::IMemoryStream>(object, io::IID_IMemoryStream) : nullptr;
  if (!m_memory) {
    if (object) object->release();
    file->release();
    ORKA_SOUND_LOG(DTError) << "Sound file " << name << ": no memory stream class";
    return false;
  }
  uint32_t size = file->getSize();
  m_memory->setSize(size);
  uint32_t got = size && m_memory->getBuffer() ? file->read(m_memory->getBuffer(), size) : 0;
  file->release();
  if (got != size) {
    ORKA_SOUND_LOG(DTError) << "Sound file " << name << ": read " << got << " of " << size << " bytes";
    close();
    return false;
  }
  m_size = size;
  m_memory->seek(io::SOBegin, 0);
  return true;
}

uint32_t SoundFileReader::read(void* buffer, uint32_t count) { return m_memory ? m_memory->read(buffer, count) : 0; }

void SoundFileReader::close() {
  if (m_memory) m_memory->release();
  m_memory = nullptr;
  m_size = 0;
}

bool SoundFileReader::skip(uint32_t count) {
  if (!m_memory || count > m_memory->bytesLeft()) return false;
  return m_memory->skip(count);
}

uint32_t SoundFileReader::size() { return m_size; }

uint32_t SoundFileReader::tell() { return m_memory ? m_memory->tell() : 0; }

bool SoundFileReader::seek(uint32_t offset) {
  if (!m_memory || offset > m_size) return false;
  return m_memory->seek(io::SOBegin, static_cast<int32_t>(offset));
}

}  // namespace orka::tes2::sound
