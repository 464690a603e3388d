#include "engine/net/DataTransferManager.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/net/BitStream.h"
#include "engine/net/SectionBudget.h"

namespace orka::tes2::net {
namespace {

constexpr int32_t c_readFailed = 2;

bool writeDiskFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path path(name);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  return bool(out);
}

}  // namespace

bool DataChunk::write(BitStream& stream) const {
  stream.writeUInt(first ? 1 : 0, 1);
  if (first) {
    stream.writeRanged(kind, 0, DataItem::c_maxKind);
    stream.writeUInt(total, 32);
  }
  stream.writeUInt(length, 8);
  if (length) stream.writeBits(data, length * 8);
  if (!stream.hasError()) return true;
  stream.clearError();
  return false;
}

bool DataChunk::read(BitStream& stream) {
  first = stream.readUInt(1) != 0;
  if (first) {
    kind = stream.readRanged(0, DataItem::c_maxKind);
    total = stream.readUInt(32);
  }
  length = stream.readUInt(8);
  if (length > c_maxData || (first && kind > DataItem::c_maxKind)) {
    stream.clearError();
    return false;
  }
  if (length) stream.readBits(data, length * 8);
  if (!stream.hasError()) return true;
  stream.clearError();
  return false;
}

DataTransferManager::~DataTransferManager() {
  for (CompletedItem* item : m_completed) item->destroy();
}

bool DataTransferManager::isSafeDownloadName(const std::string& name) {
  if (name.empty() || name.size() > DataItem::c_maxName) return false;
  if (name.find(':') != std::string::npos || name.find('\0') != std::string::npos) return false;
  if (name.front() == '/' || name.front() == '\\') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == ".." || part == ".") return false;
    start = end + 1;
  }
  return true;
}

CompletedItem* DataTransferManager::popCompletedItem() {
  if (m_completed.empty()) return nullptr;
  CompletedItem* item = m_completed.front();
  m_completed.pop_front();
  return item;
}

bool DataTransferManager::loadFile(DataItem& item) {
  io::IFileManager* files = io::g_fileManager;
  io::FileInfo info;
  if (!files || !files->getFileInfo(item.name, info)) return false;
  item.data.resize(info.size);
  uint32_t read = 0;
  if (!files->readFile(item.name, item.data.data(), uint32_t(item.data.size()), read) || read != item.data.size())
    return false;
  item.loaded = true;
  return true;
}

DataChunk* DataTransferManager::cutChunk(BitStream& stream) {
  DataChunk* chunk = nullptr;
  if (!m_uploading) {
    if (m_uploads.empty()) return nullptr;
    DataItem& item = m_uploads.front();
    if (item.kind != DataItem::c_memoryKind && !item.loaded && !loadFile(item)) {
      // Its bytes cannot be had: the item is dropped so that the queue moves on.
      ORKA_LOG(DTError) << "DataTransferManager, cannot read upload file " << item.name;
      m_uploads.pop_front();
      return nullptr;
    }
    chunk = newGameEventRecord<DataChunk>();
    if (!chunk) return nullptr;
    chunk->first = true;
    chunk->kind = item.kind;
    chunk->total = uint32_t(item.data.size());
    if (item.kind != DataItem::c_memoryKind) {
      chunk->length = uint32_t(std::min<size_t>(item.name.size(), DataItem::c_maxName));
      std::memcpy(chunk->data, item.name.data(), chunk->length);
    }
    stream.armRollback();
    if (!chunk->write(stream)) {
      stream.rollback();
      chunk->destroy();
      return nullptr;
    }
    m_uploading = true;
    m_sent = 0;
  } else {
    DataItem& item = m_uploads.front();
    uint32_t room = DataChunk::c_maxData;
    if (stream.byteLimit() != 0) {
      const int64_t left = int64_t(stream.byteLimit()) - int64_t(stream.sizeInBytes()) - 1;
      room = uint32_t(std::clamp<int64_t>(left, 0, DataChunk::c_maxData));
    }
    const uint32_t length = std::min<uint32_t>(room, uint32_t(item.data.size()) - m_sent);
    if (length == 0) return nullptr;
    chunk = newGameEventRecord<DataChunk>();
    if (!chunk) return nullptr;
    chunk->length = length;
    std::memcpy(chunk->data, item.data.data() + m_sent, length);
    stream.armRollback();
    if (!chunk->write(stream)) {
      stream.rollback();
      chunk->destroy();
      return nullptr;
    }
    m_sent += length;
  }
  if (m_sent >= m_uploads.front().data.size()) {
    m_uploads.pop_front();
    m_uploading = false;
  }
  return chunk;
}

int32_t DataTransferManager::writePacket(BitStream& stream, PacketRecord& record, int32_t budget) {
  const SectionBudget section(stream, budget);
  const uint32_t startBytes = section.startBytes;
  const uint32_t savedLimit = section.savedLimit;
  const uint32_t headerPosition = stream.writePosition();
  auto abandon = [&] {
    stream.setWritePosition(headerPosition);
    stream.setSize(startBytes);
    stream.setLimit(savedLimit);
    return 0;
  };
  if (!stream.writeUInt(0, c_headerBits)) {
    stream.clearError();
    stream.setWritePosition(headerPosition);
    stream.setLimit(savedLimit);
    return 0;
  }
  GroupWindow<DataChunk>::Group group;
  if (m_groups.hasResend()) {
    // A resent group goes whole or waits: the receiver needs every chunk of it.
    bool whole = true;
    m_groups.firstResend().items.forEach([&](DataChunk* chunk) { whole = whole && chunk->write(stream); });
    if (!whole) {
      stream.clearError();
      return abandon();
    }
    group = m_groups.takeResend();
  } else if (m_groups.windowOpen()) {
    while (group.items.count < c_maxGroupChunks) {
      DataChunk* chunk = cutChunk(stream);
      if (!chunk) break;
      group.items.append(chunk);
    }
    if (group.items.count == 0) return abandon();
    group.number = m_groups.takeGroupNumber();
  } else {
    return abandon();
  }
  const uint32_t count = group.items.count;
  const uint32_t number = group.number;
  m_groups.sent(group);
  const uint32_t end = stream.writePosition();
  stream.setWritePosition(headerPosition);
  stream.writeUInt(count | number << 8, c_headerBits);
  stream.setWritePosition(end);
  record.tracking2 = (record.tracking2 & ~0x1fffu) | count | number << 8;
  stream.setLimit(savedLimit);
  return int32_t(stream.sizeInBytes() - startBytes);
}

void DataTransferManager::packetDelivered(const PacketRecord&, const bool& delivered) {
  m_groups.report(delivered, [this](DataChunk* chunk) {
    chunk->onDelivered(m_connection);
    chunk->destroy();
  });
}

bool DataTransferManager::readPacket(BitStream& stream) {
  const uint32_t start = stream.readPosition();
  const uint32_t header = stream.readUInt(c_headerBits);
  if (stream.hasError()) {
    stream.clearError();
    ORKA_LOG(DTError) << "DataTransferManager, section header cut short";
    m_error = c_readFailed;
    return false;
  }
  const uint32_t count = header & 0xff;
  const uint32_t number = (header >> 8) & 0x1f;
  if (count > 0) {
    ChunkList list;
    for (uint32_t i = 0; i < count; ++i) {
      DataChunk* chunk = newGameEventRecord<DataChunk>();
      if (!chunk) ORKA_LOG(DTError) << "Failed to create event";
      if (chunk && !chunk->read(stream)) {
        ORKA_LOG(DTError) << "Failed to deSerialize event";
        chunk->destroy();
        chunk = nullptr;
      }
      if (!chunk) {
        list.destroyAll();
        m_error = c_readFailed;
        return false;
      }
      list.append(chunk);
    }
    // Repeats, and a group already held, are dropped.
    if (m_groups.isRepeat(number) || m_groups.isHeld(number)) {
      list.destroyAll();
    } else {
      m_groups.hold(number, list);
    }
    m_groups.handOver([this](ChunkList& chunks) { assemble(chunks); });
  }
  m_bitsRead = stream.readPosition() - start;
  return true;
}

void DataTransferManager::assemble(ChunkList& chunks) {
  bool stop = false;
  while (DataChunk* chunk = chunks.take()) {
    if (!stop) handle(*chunk, stop);
    chunk->destroy();
  }
}

void DataTransferManager::handle(DataChunk& chunk, bool& stop) {
  if (chunk.first) {
    if (m_downloading) {
      ORKA_LOG(DTError) << "currentdownload item already active";
      stop = true;
      return;
    }
    m_downloadData.clear();
    m_downloadName.clear();
    if (chunk.total > DataItem::c_maxDownloadSize) {
      // Its continuations find no download and are dropped.
      ORKA_LOG(DTError) << "DataTransferManager, refused download of " << chunk.total << " bytes";
      return;
    }
    m_downloadKind = chunk.kind;
    m_downloadSize = chunk.total;
    if (chunk.kind != DataItem::c_memoryKind) {
      m_downloadName.assign(reinterpret_cast<const char*>(chunk.data), chunk.length);
      if (!isSafeDownloadName(m_downloadName)) {
        ORKA_LOG(DTError) << "DataTransferManager, refused download name: " << m_downloadName;
        return;
      }
    }
    m_downloading = true;
    // An empty item is complete with its first chunk.
    if (m_downloadSize == 0) complete();
    return;
  }
  if (!m_downloading) {
    ORKA_LOG(DTError) << "DataTransferManager, continuation without a download dropped";
    return;
  }
  // The buffer grows with what arrives, never past the announced size.
  const uint32_t room = m_downloadSize - uint32_t(m_downloadData.size());
  if (chunk.length > room)
    ORKA_LOG(DTError) << "DataTransferManager, " << (chunk.length - room) << " bytes beyond the item's size dropped";
  const uint32_t take = std::min(chunk.length, room);
  m_downloadData.insert(m_downloadData.end(), chunk.data, chunk.data + take);
  if (m_downloadData.size() == m_downloadSize) complete();
}

void DataTransferManager::complete() {
  m_downloading = false;
  CompletedItem* item = newGameEventRecord<CompletedItem>();
  if (!item) {
    ORKA_LOG(DTError) << "Failed to create event";
    return;
  }
  item->kind = m_downloadKind;
  if (m_downloadKind == DataItem::c_memoryKind) {
    item->data = std::move(m_downloadData);
  } else {
    const std::string path = (std::filesystem::path(m_gameRoot) / "Downloads" / m_downloadName).string();
    if (!(m_writeFile ? m_writeFile(path, m_downloadData) : writeDiskFile(path, m_downloadData))) {
      ORKA_LOG(DTError) << "DataTransferManager, cannot write " << path;
      item->destroy();
      m_downloadData.clear();
      return;
    }
    item->path = path;
  }
  m_downloadData.clear();
  m_completed.push_back(item);
}

}  // namespace orka::tes2::net
