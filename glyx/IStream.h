#pragma once
// Field streams that read: every visit reads its field's bytes through the
// stream's outermost layer. Numbers are little-endian, texts are checked
// against what the stream still holds before anything is allocated.
#include <string>
#include <vector>

#include "glyx/FieldVisitor.h"
#include "glyx/Object.h"

namespace orka::glyx {

class OStream;

class IStream : public RuntimeObject, public FieldVisitor {
  ORKA_GLYX_CLASS(IStream)
 public:
  virtual bool reserved() { return false; }

  ORKA_GLYX_STREAM_VISITS()

  // Raw operations: a concrete stream or a layer below supplies them.
  virtual int bytesLeft() { return 0; }
  virtual void skip(int) {}
  virtual int read(void*, int) { return 0; }
  virtual int tell() { return 0; }
  virtual bool seek(int) { return false; }
  // A name text: byte count and bytes here; a table index in a "GlyxFile 2.0" body.
  virtual bool readStaticString(System& system, char* buffer, int size, const char* caption);
  // How far a record may reach from here; a replay cannot know (skipped bytes
  // are not in the cache), so it answers without a bound.
  virtual int recordRoom() { return bytesLeft(); }

  IStream* outermost() { return m_outer; }
  void setOutermost(IStream* layer) { m_outer = layer; }

  // Where the record being read ends (relative to tell), -1 for none: nested
  // records must end inside it.
  int recordEnd = -1;

 protected:
  bool readExactly(void* buffer, int size);
  bool readPlainStaticString(char* buffer, int size);
  // Picture, font and sound names are inline static strings in both forms.
  bool readHandle(System& system, void** field, void* (System::*load)(const char*));
  IStream* m_outer = this;
};

// Wraps an inner stream, becoming its outermost layer; passes on the raw
// operations it does not redefine. Visits need no passing on: they read
// through the outermost layer whichever stream they are called on.
class IStreamLayer : public IStream {
 public:
  IStreamLayer(IStream* inner, bool ownsInner);
  ~IStreamLayer() override;
  int bytesLeft() override { return m_inner->bytesLeft(); }
  void skip(int count) override { m_inner->skip(count); }
  int read(void* buffer, int size) override { return m_inner->read(buffer, size); }
  int tell() override { return m_inner->tell(); }
  bool seek(int position) override { return m_inner->seek(position); }
  bool readStaticString(System& system, char* buffer, int size, const char* caption) override {
    return m_inner->readStaticString(system, buffer, size, caption);
  }
  int recordRoom() override { return m_inner->recordRoom(); }
  IStream* inner() { return m_inner; }

 protected:
  IStream* m_inner;
  bool m_ownsInner;
};

// Reads a "GlyxFile 2.0" file: the header, the string table, then the body,
// whose positions count from its first byte.
class ClassIStream : public IStreamLayer {
  ORKA_GLYX_CLASS(ClassIStream)
 public:
  ClassIStream() : ClassIStream(new IStream(), true) {}
  ClassIStream(IStream* inner, bool ownsInner) : IStreamLayer(inner, ownsInner) {}
  int tell() override { return m_inner->tell() - m_bodyStart; }
  bool seek(int position) override { return m_inner->seek(m_bodyStart + position); }
  bool readStaticString(System& system, char* buffer, int size, const char* caption) override;
  // False when the version text is not "GlyxFile 2.0" or the table is broken.
  bool readHeader(System& system);
  const std::string& versionRead() const { return m_version; }

  static constexpr int c_maxTableTexts = 511;

 private:
  std::vector<std::string> m_table;
  std::string m_version;
  int m_bodyStart = 0;
};

// A stream over bytes in memory.
class MemoryIStream : public IStream {
 public:
  explicit MemoryIStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  int bytesLeft() override { return static_cast<int>(m_bytes.size()) - m_position; }
  void skip(int count) override { seek(m_position + count); }
  int read(void* buffer, int size) override;
  int tell() override { return m_position; }
  bool seek(int position) override;

 private:
  std::vector<uint8_t> m_bytes;
  int m_position = 0;
};

// Copies every byte read from the file it owns into the cache writer.
class RecordingLayer : public IStreamLayer {
 public:
  RecordingLayer(IStream* file, OStream* cacheWriter) : IStreamLayer(file, true), m_cache(cacheWriter) {}
  int read(void* buffer, int size) override;

 private:
  OStream* m_cache;
};

// Reads the bytes of a load from the cache instead of the file; skips only count.
class ReplayingLayer : public IStreamLayer {
 public:
  explicit ReplayingLayer(IStream* cacheReader);
  int bytesLeft() override;
  void skip(int count) override;
  int read(void* buffer, int size) override;
  int tell() override;
  bool seek(int position) override;
  bool readStaticString(System& system, char* buffer, int size, const char* caption) override;
  int recordRoom() override { return 0x7fffffff; }

 private:
  void takeOver() { m_inner->setOutermost(this); }
  int m_start;
  int m_skipped = 0;
};

}  // namespace orka::glyx
