#include "glyx/OStream.h"

#include <bit>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "glyx/MenuFile.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(OStream, RuntimeObject)

namespace {
bool putUnsigned(OStream& out, uint32_t value, int size) {
  uint8_t bytes[4];
  tes2::putLE32(bytes, value);
  return out.write(bytes, size) == size;
}
}  // namespace

bool OStream::visitUbyte(uint8_t* field, const char*) { return writeExactly(field, 1); }
bool OStream::visitByte(int8_t* field, const char*) { return writeExactly(field, 1); }
bool OStream::visitUshort(uint16_t* field, const char*) { return putUnsigned(*this, *field, 2); }
bool OStream::visitShort(int16_t* field, const char*) { return putUnsigned(*this, static_cast<uint16_t>(*field), 2); }
bool OStream::visitUlong(uint32_t* field, const char*) { return putUnsigned(*this, *field, 4); }
bool OStream::visitLong(int32_t* field, const char*) { return putUnsigned(*this, static_cast<uint32_t>(*field), 4); }
bool OStream::visitFloat(float* field, const char*) { return putUnsigned(*this, std::bit_cast<uint32_t>(*field), 4); }
bool OStream::visitBool(bool* field, const char*) {
  uint8_t byte = *field ? 1 : 0;
  return writeExactly(&byte, 1);
}
bool OStream::visitInt(int32_t* field, const char* caption) { return visitLong(field, caption); }
bool OStream::visitEnum(int32_t* field, NameOfValue, NameOfValue, const char* caption) {
  return visitLong(field, caption);
}
bool OStream::visitWchar(char16_t* field, const char*) { return putUnsigned(*this, *field, 4); }

bool OStream::visitString(char** field, const char*) {
  size_t length = *field ? std::strlen(*field) : 0;
  if (length > 0x7fffffff) return false;
  return putUnsigned(*this, static_cast<uint32_t>(length), 4) &&
         (length == 0 || writeExactly(*field, static_cast<int>(length)));
}

bool OStream::visitWstring(char16_t** field, const char*) {
  size_t length = wideLength(*field);
  if (length > 0x3fffffff || !putUnsigned(*this, static_cast<uint32_t>(length), 4)) return false;
  for (size_t i = 0; i < length; ++i)
    if (!putUnsigned(*this, (*field)[i], 2)) return false;
  return true;
}

bool OStream::writePlainStaticString(const char* text) {
  size_t length = text ? std::strlen(text) : 0;
  if (length > 255) return false;
  uint8_t count = static_cast<uint8_t>(length);
  return writeExactly(&count, 1) && (length == 0 || writeExactly(text, static_cast<int>(length)));
}

bool OStream::writeStaticString(System&, const char* text, const char*) { return writePlainStaticString(text); }

bool OStream::visitPicture(System& system, PictureHandle* field, const char*) {
  return writePlainStaticString(*field ? system.getPictureName(*field) : nullptr);
}
bool OStream::visitFont(System& system, FontHandle* field, const char*) {
  return writePlainStaticString(*field ? system.getFontName(*field) : nullptr);
}
bool OStream::visitSound(System& system, SoundHandle* field, const char*) {
  return writePlainStaticString(*field ? system.getSoundName(*field) : nullptr);
}

bool OStream::visitList(System& system, ListField* list, const char*) { return list && list->write(system, *this); }

bool OStream::visitObject(System& system, Object** field, const char*, ClassInfo*) {
  return writeRecord(system, field, *this);
}

int MemoryOStream::write(const void* bytes, int size) {
  int room = static_cast<int>(m_bytes.size()) - m_position;
  int count = size < room ? size : room;
  if (count <= 0) return 0;
  std::memcpy(m_bytes.data() + m_position, bytes, static_cast<size_t>(count));
  m_position += count;
  return count;
}

bool MemoryOStream::seek(int position) {
  if (position < 0 || position > static_cast<int>(m_bytes.size())) return false;
  m_position = position;
  return true;
}

ClassOStream::~ClassOStream() {
  if (m_destination) m_destination->deleteObject();
}

bool ClassOStream::writeStaticString(System& system, const char* text, const char* caption) {
  uint16_t index = 0;
  if (text && *text) {
    if (std::strlen(text) > 255) return false;
    size_t at = 0;
    while (at < m_table.size() && m_table[at] != text) ++at;
    if (at == m_table.size()) {
      if (m_table.size() >= c_maxTableTexts) return false;
      m_table.emplace_back(text);
    }
    index = static_cast<uint16_t>(at + 1);
  }
  return visitUshort(&index, caption);
}

bool ClassOStream::finish(System&) {
  int bodySize = m_body.tell();
  m_target = m_destination;
  if (!m_destination || !writePlainStaticString("GlyxFile 2.0")) return false;
  for (const std::string& text : m_table)
    if (!writePlainStaticString(text.c_str())) return false;
  return writePlainStaticString(nullptr) && writeExactly(m_body.data(), bodySize);
}

}  // namespace orka::glyx
