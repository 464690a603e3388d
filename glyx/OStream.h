#pragma once
// Field streams that write: every visit writes its field little-endian
// through the stream's own raw operations.
#include <string>
#include <vector>

#include "glyx/FieldVisitor.h"
#include "glyx/Object.h"

namespace orka::glyx {

class OStream : public RuntimeObject, public FieldVisitor {
  ORKA_GLYX_CLASS(OStream)
 public:
  virtual bool reserved() { return false; }

  ORKA_GLYX_STREAM_VISITS()

  virtual int write(const void*, int) { return 0; }
  virtual void flush() {}
  virtual int tell() { return 0; }
  virtual bool seek(int) { return false; }
  // A name text: byte count and bytes here; a table index in a "GlyxFile 2.0" body.
  virtual bool writeStaticString(System& system, const char* text, const char* caption);

 protected:
  bool writeExactly(const void* bytes, int size) { return write(bytes, size) == size; }
  bool writePlainStaticString(const char* text);
};

// A buffer of fixed capacity: writes keep what fits.
class MemoryOStream : public OStream {
 public:
  explicit MemoryOStream(int capacity) : m_bytes(static_cast<size_t>(capacity)) {}
  int write(const void* bytes, int size) override;
  int tell() override { return m_position; }
  // Any position up to the capacity, the end included.
  bool seek(int position) override;
  const uint8_t* data() const { return m_bytes.data(); }

 private:
  std::vector<uint8_t> m_bytes;
  int m_position = 0;
};

// Writes a "GlyxFile 2.0" file: the body goes to memory while the string
// table fills, and `finish` writes header, table and body to the destination.
class ClassOStream : public OStream {
 public:
  explicit ClassOStream(OStream* destination) : m_body(c_maxBody), m_destination(destination) {}
  ~ClassOStream() override;
  int write(const void* bytes, int size) override { return m_target->write(bytes, size); }
  void flush() override { m_target->flush(); }
  int tell() override { return m_target->tell(); }
  bool seek(int position) override { return m_target->seek(position); }
  // Writes the text's table index (0 for none), adding a new text at the end;
  // a 512th text or one longer than a static string fails.
  bool writeStaticString(System& system, const char* text, const char* caption) override;
  bool finish(System& system);

  static constexpr int c_maxBody = 524288;
  static constexpr int c_maxTableTexts = 511;

 private:
  MemoryOStream m_body;
  OStream* m_target = &m_body;
  OStream* m_destination;
  std::vector<std::string> m_table;
};

}  // namespace orka::glyx
