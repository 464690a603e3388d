#pragma once
// Stream 4: data items (a file by name or a block of memory) cut into chunks
// and carried reliably and in order in numbered groups, like the game
// events; the receiver puts each item together and writes a file item under
// the game tree's "Downloads" folder.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/GameEvent.h"
#include "engine/net/GroupWindow.h"
#include "engine/net/StreamManagerBase.h"

namespace orka::tes2::net {

struct DataItem {
  static constexpr uint32_t c_memoryKind = 3;
  static constexpr uint32_t c_maxKind = 4;
  static constexpr size_t c_maxName = 127;
  // The largest item a receiver takes: a peer's announced size is not a promise.
  static constexpr uint32_t c_maxDownloadSize = 16u << 20;

  uint32_t kind = c_memoryKind;
  // The file's name (a relative path), empty for a block of memory.
  std::string name;
  std::vector<uint8_t> data;
  // False while a file item's bytes are still to be read.
  bool loaded = false;
};

// One piece of an item on the wire.
class DataChunk : public GameEventItem {
 public:
  static constexpr uint32_t c_maxData = 128;
  uint32_t getType() const override { return 63; }
  bool write(BitStream& stream) const;
  bool read(BitStream& stream);

  bool first = false;
  uint32_t kind = 0;
  uint32_t total = 0;
  uint32_t length = 0;
  uint8_t data[c_maxData] = {};
};

// A received item handed to the game.
class CompletedItem : public GameEventItem {
 public:
  uint32_t getType() const override { return 63; }
  uint32_t kind = 0;
  // Kind 3: the item's bytes. Other kinds: the path the file was written to.
  std::vector<uint8_t> data;
  std::string path;
};

class DataTransferManager : public StreamManagerBase {
 public:
  static constexpr uint32_t c_maxGroupChunks = 255;
  static constexpr uint32_t c_headerBits = 13;

  ~DataTransferManager() override;

  bool readPacket(BitStream& stream) override;
  void packetDelivered(const PacketRecord& record, const bool& delivered) override;
  int32_t writePacket(BitStream& stream, PacketRecord& record, int32_t budget) override;

  void queueItem(DataItem item) { m_uploads.push_back(std::move(item)); }
  // The folder that holds "Downloads" (the game tree); the working folder by default.
  void setGameRoot(std::string root) { m_gameRoot = std::move(root); }
  // Writes a finished file item (the path under the game root); the disk by default.
  using FileWriter = std::function<bool(const std::string& path, const std::vector<uint8_t>& bytes)>;
  void setFileWriter(FileWriter writer) { m_writeFile = std::move(writer); }
  // The oldest completed item or null; the caller destroys it.
  CompletedItem* popCompletedItem();

  size_t uploadCount() const { return m_uploads.size(); }
  uint32_t bitsRead() const { return m_bitsRead; }

  // A peer's item name is a relative path that stays under "Downloads".
  static bool isSafeDownloadName(const std::string& name);

 private:
  using ChunkList = ItemList<DataChunk>;

  DataChunk* cutChunk(BitStream& stream);
  bool loadFile(DataItem& item);
  void assemble(ChunkList& chunks);
  void handle(DataChunk& chunk, bool& stop);
  void complete();

  uint32_t m_bitsRead = 0;
  std::deque<DataItem> m_uploads;
  bool m_uploading = false;
  uint32_t m_sent = 0;
  GroupWindow<DataChunk> m_groups;
  bool m_downloading = false;
  uint32_t m_downloadKind = 0;
  uint32_t m_downloadSize = 0;
  std::string m_downloadName;
  std::vector<uint8_t> m_downloadData;
  std::deque<CompletedItem*> m_completed;
  std::string m_gameRoot = ".";
  FileWriter m_writeFile;
};

}  // namespace orka::tes2::net
