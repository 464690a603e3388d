#include "glyx/IStream.h"

#include <bit>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "glyx/MenuFile.h"
#include "glyx/OStream.h"
#include "glyx/System.h"

namespace orka::glyx {

using tes2::getLE16;
using tes2::getLE32;

ORKA_GLYX_DEFINE_CLASS(IStream, RuntimeObject)
ORKA_GLYX_DEFINE_CLASS(ClassIStream, IStream)

bool IStream::readExactly(void* buffer, int size) { return m_outer->read(buffer, size) == size; }

bool IStream::visitUbyte(uint8_t* field, const char*) { return readExactly(field, 1); }

bool IStream::visitByte(int8_t* field, const char*) {
  uint8_t byte;
  if (!readExactly(&byte, 1)) return false;
  *field = static_cast<int8_t>(byte);
  return true;
}

bool IStream::visitUshort(uint16_t* field, const char*) {
  uint8_t bytes[2];
  if (!readExactly(bytes, 2)) return false;
  *field = getLE16(bytes);
  return true;
}

bool IStream::visitShort(int16_t* field, const char* caption) {
  uint16_t value;
  if (!visitUshort(&value, caption)) return false;
  *field = static_cast<int16_t>(value);
  return true;
}

bool IStream::visitUlong(uint32_t* field, const char*) {
  uint8_t bytes[4];
  if (!readExactly(bytes, 4)) return false;
  *field = getLE32(bytes);
  return true;
}

bool IStream::visitLong(int32_t* field, const char* caption) {
  uint32_t value;
  if (!visitUlong(&value, caption)) return false;
  *field = static_cast<int32_t>(value);
  return true;
}

bool IStream::visitFloat(float* field, const char* caption) {
  uint32_t value;
  if (!visitUlong(&value, caption)) return false;
  *field = std::bit_cast<float>(value);
  return true;
}

bool IStream::visitBool(bool* field, const char*) {
  uint8_t byte;
  if (!readExactly(&byte, 1)) return false;
  *field = byte != 0;
  return true;
}

bool IStream::visitInt(int32_t* field, const char* caption) { return visitLong(field, caption); }

bool IStream::visitEnum(int32_t* field, NameOfValue, NameOfValue, const char* caption) {
  return visitLong(field, caption);
}

bool IStream::visitWchar(char16_t* field, const char* caption) {
  int32_t value;
  if (!visitLong(&value, caption)) return false;
  *field = static_cast<char16_t>(value & 0xffff);
  return true;
}

bool IStream::visitString(char** field, const char* caption) {
  int32_t count;
  if (!visitLong(&count, caption) || count < 0 || count > m_outer->bytesLeft()) return false;
  char* text = nullptr;
  if (count > 0) {
    text = static_cast<char*>(allocate(static_cast<size_t>(count) + 1));
    if (!readExactly(text, count)) {
      freeText(text);
      return false;
    }
    text[count] = 0;
  }
  freeText(*field);
  *field = text;
  return true;
}

bool IStream::visitWstring(char16_t** field, const char* caption) {
  int32_t count;
  if (!visitLong(&count, caption) || count < 0 || count > m_outer->bytesLeft() / 2) return false;
  char16_t* text = nullptr;
  if (count > 0) {
    text = static_cast<char16_t*>(allocate((static_cast<size_t>(count) + 1) * sizeof(char16_t)));
    for (int i = 0; i < count; ++i) {
      uint8_t bytes[2];
      if (!readExactly(bytes, 2)) {
        freeText(text);
        return false;
      }
      text[i] = static_cast<char16_t>(getLE16(bytes));
    }
    text[count] = 0;
  }
  freeText(*field);
  *field = text;
  return true;
}

bool IStream::readPlainStaticString(char* buffer, int size) {
  uint8_t count;
  if (!readExactly(&count, 1) || count + 1 > size || !readExactly(buffer, count)) return false;
  buffer[count] = 0;
  return true;
}

bool IStream::readStaticString(System&, char* buffer, int size, const char*) {
  return readPlainStaticString(buffer, size);
}

// A handle travels as its name, which the System turns back into a handle.
bool IStream::readHandle(System& system, void** field, void* (System::*load)(const char*)) {
  char name[256];
  if (!readPlainStaticString(name, sizeof name)) return false;
  *field = (system.*load)(name);
  return true;
}

bool IStream::visitPicture(System& system, PictureHandle* field, const char*) {
  return readHandle(system, field, &System::loadPicture);
}

bool IStream::visitFont(System& system, FontHandle* field, const char*) {
  return readHandle(system, field, &System::loadFont);
}

bool IStream::visitSound(System& system, SoundHandle* field, const char*) {
  return readHandle(system, field, &System::loadSound);
}

bool IStream::visitList(System& system, ListField* list, const char*) {
  return list && list->read(system, *m_outer);
}

bool IStream::visitObject(System& system, Object** field, const char*, ClassInfo* expected) {
  return readRecord(system, field, *m_outer, expected);
}

// ---- layers ----

IStreamLayer::IStreamLayer(IStream* inner, bool ownsInner) : m_inner(inner), m_ownsInner(ownsInner) {
  m_inner->setOutermost(this);
}

IStreamLayer::~IStreamLayer() {
  if (m_ownsInner) m_inner->deleteObject();
  else m_inner->setOutermost(m_inner);
}

bool ClassIStream::readStaticString(System&, char* buffer, int size, const char* caption) {
  uint16_t index;
  if (!visitUshort(&index, caption) || index > m_table.size()) return false;
  const char* text = index == 0 ? "" : m_table[index - 1].c_str();
  size_t length = std::strlen(text);
  if (length + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(buffer, text, length + 1);
  return true;
}

bool ClassIStream::readHeader(System&) {
  char text[256];
  m_table.clear();
  m_version.clear();
  if (!readPlainStaticString(text, sizeof text)) return false;
  m_version = text;
  if (m_version != "GlyxFile 2.0") return false;
  for (;;) {
    if (!readPlainStaticString(text, sizeof text)) return false;
    if (!text[0]) break;
    if (m_table.size() >= c_maxTableTexts) return false;
    m_table.emplace_back(text);
  }
  m_bodyStart = m_inner->tell();
  return true;
}

int MemoryIStream::read(void* buffer, int size) {
  if (size <= 0) return 0;
  int count = size < bytesLeft() ? size : bytesLeft();
  if (count > 0) std::memcpy(buffer, m_bytes.data() + m_position, static_cast<size_t>(count));
  m_position += count;
  return count;
}

bool MemoryIStream::seek(int position) {
  if (position < 0 || position > static_cast<int>(m_bytes.size())) return false;
  m_position = position;
  return true;
}

int RecordingLayer::read(void* buffer, int size) {
  int got = m_inner->read(buffer, size);
  if (got > 0) m_cache->write(buffer, got);
  return got;
}

ReplayingLayer::ReplayingLayer(IStream* cacheReader) : IStreamLayer(cacheReader, false) {
  m_start = cacheReader->tell();
}

int ReplayingLayer::bytesLeft() {
  takeOver();
  return m_inner->bytesLeft();
}

void ReplayingLayer::skip(int count) {
  takeOver();
  m_skipped += count;
}

int ReplayingLayer::read(void* buffer, int size) {
  takeOver();
  return m_inner->read(buffer, size);
}

int ReplayingLayer::tell() {
  takeOver();
  return m_inner->tell() - m_start + m_skipped;
}

bool ReplayingLayer::seek(int position) {
  m_skipped += position - tell();
  return true;
}

bool ReplayingLayer::readStaticString(System& system, char* buffer, int size, const char* caption) {
  takeOver();
  return m_inner->readStaticString(system, buffer, size, caption);
}

}  // namespace orka::glyx
