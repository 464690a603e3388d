#pragma once
// The records of the ghost stream and the three process-wide pools of fixed
// blocks they come from.
#include <cstdint>

namespace orka::tes2::net {

struct NetworkableDescriptor;

constexpr int c_ghostMaskCount = 12;

struct GhostRecord {
  enum State : int32_t { Active = 1, Removing = 3 };
  uint16_t ghostId = 0;
  int32_t state = Active;
  uint16_t networkId = 0;
  uint32_t masks[c_ghostMaskCount] = {};
  uint32_t maskCount = 0;
  NetworkableDescriptor* descriptor = nullptr;
  bool negative = false;
  float priority = 10000.0f;
  float boost = 0.0f;
  bool sendAllowed = true;
  uint8_t sentCount = 0;
};

struct GhostEntryNode {
  enum Kind : uint8_t { Update = 1, Removal = 3 };
  uint8_t kind = Update;
  uint16_t ghostId = 0;
  uint16_t networkId = 0;
  uint32_t masks[c_ghostMaskCount] = {};
  GhostEntryNode* next = nullptr;
};

struct GhostPacketRecord {
  GhostEntryNode* first = nullptr;
  GhostEntryNode* last = nullptr;
  uint16_t controlNetworkId = 0;
  int32_t sequence = -1;
  int32_t establishedSlot = -1;
  uint32_t establishedSerial = 0;
};

constexpr uint32_t c_ghostRecordCount = 65536;
constexpr uint32_t c_ghostPacketRecordCount = 2048;
constexpr uint32_t c_ghostEntryNodeCount = 65536;

// Created on first use through the registry's default pool class. Null, with
// "mem err" logged, while a pool does not exist.
GhostRecord* newGhostRecord();
void freeGhostRecord(GhostRecord* record);
GhostPacketRecord* newGhostPacketRecord();
void freeGhostPacketRecord(GhostPacketRecord* record);
GhostEntryNode* newGhostEntryNode();
void freeGhostEntryNode(GhostEntryNode* node);
bool createGhostPools();

}  // namespace orka::tes2::net
