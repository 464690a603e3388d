#pragma once
// Something drawn in the translucent pass, back to front. The sorter links
// items into its chain while they are queued: an item must stay alive until
// the renderer's drawTranslucent has run.
#include <cstdint>

namespace orka::tes2 {

class TranslucencySorter;

// Kinds in flags bits 1 and up.
enum TranslucentKind : uint32_t {
  TKSpriteElement = 0,  // batched by its batch key; the batch's first element flushes it
  TKSelfDrawing = 1,    // draws itself
  TKBatchHead = 2,      // opens work of its own that its flush closes
};

struct TranslucentItem {
  virtual ~TranslucentItem() = default;
  // Closes the open work this item owns (for sprites: draws the queued batch).
  virtual void flush(TranslucencySorter&) {}
  virtual void draw(TranslucencySorter&) {}
  // Items with equal keys share one batch; only sprite elements have one.
  virtual const void* batchKey() const { return nullptr; }

  uint32_t kind() const { return flags >> 1; }
  bool isSorted() const { return (flags & 1u) != 0; }

  TranslucentItem* next = nullptr;  // the sorter's while queued
  uint32_t flags = 1;               // bit 0: takes part in sorting
  float sortKey = 0.0f;             // distance on input, the bucket key once added
};

}  // namespace orka::tes2
