#pragma once
// The streams a flat archive hands out: stored entries (read in place),
// compressed entries (decoded one 32 KB block at a time) and, in the
// launcher's build, the entry writer that collects an entry in memory and
// writes it into the archive when it is released. Each holds a reference to
// its archive and keeps the archive file open while it lives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IStream.h"
#include "engine/iofile/FlatArchive.h"

namespace orka::tes2::io {

class FlatEntryStreamBase : public RefCounted<IStream> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  uint32_t write(const void*, uint32_t) override { return 0; }
  bool canRead() override { return true; }
  bool canWrite() override { return false; }
  bool skip(uint32_t n) override;
  uint32_t bytesLeft() override { return length() - m_position; }
  bool seek(int32_t origin, int32_t offset) override;
  uint32_t tell() override { return m_position; }
  uint32_t getSize() override { return length(); }

 protected:
  FlatEntryStreamBase(FlatArchive* archive, const FlatEntryRecord& entry, const std::string& name);
  ~FlatEntryStreamBase() override;
  virtual uint32_t length() const = 0;

  FlatArchive* m_archive;
  FlatEntryRecord m_entry;
  std::string m_name;
  uint32_t m_position = 0;
};

// An entry of a stored archive; never reads past the entry's size.
class StoredEntryStream final : public FlatEntryStreamBase {
 public:
  StoredEntryStream(FlatArchive* archive, const FlatEntryRecord& entry, const std::string& name)
      : FlatEntryStreamBase(archive, entry, name) {}
  uint32_t read(void* buffer, uint32_t n) override;
  IBasicStream* clone() override;

 private:
  uint32_t length() const override { return m_entry.size; }
};

// An entry of a compressed archive.
class CompressedEntryStream final : public FlatEntryStreamBase {
 public:
  // Null (logged) when the entry's block table is damaged.
  static CompressedEntryStream* create(FlatArchive* archive, const FlatEntryRecord& entry, const std::string& name);
  uint32_t read(void* buffer, uint32_t n) override;
  IBasicStream* clone() override { return create(m_archive, m_entry, m_name); }

 private:
  CompressedEntryStream(FlatArchive* archive, const FlatEntryRecord& entry, const std::string& name)
      : FlatEntryStreamBase(archive, entry, name) {}
  uint32_t length() const override { return m_entry.size; }
  // The block whose range holds a position, or -1.
  int32_t findBlock(uint32_t position) const;
  // Decodes a block into `target`; false (logged) when its bytes cannot be
  // read or do not decode to exactly the block's size. `wantedEnd` is where
  // the caller's read ends, so the blocks up to it are fetched together.
  bool decodeBlock(int32_t index, uint8_t* target, uint32_t capacity, uint32_t wantedEnd);
  // The compressed bytes of a block, read from the file with the blocks after
  // it that lie next to it and before `wantedEnd`, in one call; null (logged)
  // when the file holds fewer bytes.
  const uint8_t* compressedBlock(int32_t index, uint32_t wantedEnd);
  uint32_t blockOffset(int32_t index) const;

  std::vector<FlatBlock> m_blocks;
  std::vector<uint32_t> m_starts;
  int32_t m_decoded = -1;  // the block held in the decode buffer
  // Left uninitialised (and the decode buffer unmade until a block is read in
  // part): every entry opened would otherwise pay for clearing them.
  std::unique_ptr<uint8_t[]> m_decodeBuffer;
  // Compressed bytes of consecutive blocks, from file offset m_spanOffset on.
  std::unique_ptr<uint8_t[]> m_compressed;
  uint32_t m_compressedCapacity = 0;
  uint32_t m_spanOffset = 0;
  uint32_t m_spanLength = 0;
};

// Collects what is written to an entry and hands it to the archive's
// writeFile when the last reference goes.
class FlatEntryWriter final : public RefCounted<IStream> {
 public:
  FlatEntryWriter(FlatArchive* archive, const std::string& name);
  IBase* queryInterface(InterfaceId iid) override;
  uint32_t read(void*, uint32_t) override { return 0; }
  uint32_t write(const void* buffer, uint32_t n) override { return m_memory->write(buffer, n); }
  bool skip(uint32_t) override { return false; }
  uint32_t bytesLeft() override { return 0; }
  IBasicStream* clone() override { return nullptr; }
  bool canRead() override { return false; }
  bool canWrite() override { return true; }
  bool seek(int32_t origin, int32_t offset) override { return m_memory->seek(origin, offset); }
  uint32_t tell() override { return m_memory->tell(); }
  uint32_t getSize() override { return m_memory->getSize(); }

 private:
  ~FlatEntryWriter() override;
  FlatArchive* m_archive;
  std::string m_name;
  IMemoryStream* m_memory;
};

}  // namespace orka::tes2::io
