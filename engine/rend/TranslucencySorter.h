#pragma once
// Collects translucent items during a frame and draws them once, far to near:
// 1024 distance buckets chained into one list, each bucket's items in
// decreasing key order. Consecutive sprites of one material are drawn as one
// batch through the sorter's dynamic blocks and its sprite vertex shaders.
// Owned by the device renderer (made in init, destroyed in shutdown); main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/rend/RendererParts.h"
#include "engine/rend/TranslucentItem.h"

namespace orka::tes2 {

class IRenderer;

constexpr uint32_t c_sortBucketCount = 1024;
constexpr uint32_t c_spriteShaderSlots = 9;
// Sprite vertices: position, diffuse, corner offset, (sin, cos), texture coordinates.
constexpr VertexFormat c_spriteVertexFormat = 0x22441;
constexpr uint32_t c_spriteVertexBytes = 44;
// The items' second vertex layout: position, normal, one texture set.
constexpr VertexFormat c_sorterMeshVertexFormat = 0x411;

class TranslucencySorter final : public ITranslucencySorter {
 public:
  explicit TranslucencySorter(IRenderer& renderer);
  ~TranslucencySorter() override;
  TranslucencySorter(const TranslucencySorter&) = delete;
  TranslucencySorter& operator=(const TranslucencySorter&) = delete;

  int getBucketCount() override { return static_cast<int>(c_sortBucketCount); }
  // Keys of 1024 and more land in the last bucket.
  void add(TranslucentItem* item, float key) override;
  // Draws every item back to front and empties the sorter; an empty frame touches nothing.
  void draw(IRenderView* view) override;

  uint32_t itemCount() const { return m_itemCount; }

  // What items use while the pass runs.
  IRenderer& renderer() { return m_renderer; }
  IRenderView* currentView() { return m_view; }
  IVertexBlock* spriteVertexBlock() { return m_spriteVertices; }
  IIndexBlock* spriteIndexBlock() { return m_spriteIndexes; }
  IVertexBlock* meshVertexBlock() { return m_meshVertices; }
  IIndexBlock* meshIndexBlock() { return m_meshIndexes; }
  IShaderProgram* spriteShader(uint32_t variant) {
    return variant < c_spriteShaderSlots ? m_spriteShaders[variant] : nullptr;
  }
  // The open sprite batch: its elements in order and their index values.
  const std::vector<TranslucentItem*>& queue() const { return m_queue; }
  const std::vector<uint16_t>& indexList() const { return m_indexList; }
  uint32_t pending() const { return m_pending; }
  uint32_t& extra() { return m_extra; }
  void clearBatch();
  // Sends blend factors unless they are the last ones sent in this pass.
  void setBlendFactors(uint32_t source, uint32_t destination);

 private:
  void reset();
  void createBlocks();
  void createShaders();
  void setPassStates(IRenderView* view);
  void walk();
  void queueElement(TranslucentItem* element);

  IRenderer& m_renderer;
  // Slot i links to slot i - 1; slot 0 and slot 1024 end the chain. A slot's
  // sorting bit is clear, which tells it from an item.
  std::array<TranslucentItem, c_sortBucketCount + 1> m_buckets;
  uint32_t m_itemCount = 0;
  IVertexBlock* m_spriteVertices = nullptr;
  IIndexBlock* m_spriteIndexes = nullptr;
  IVertexBlock* m_meshVertices = nullptr;
  IIndexBlock* m_meshIndexes = nullptr;
  std::vector<TranslucentItem*> m_queue;
  std::vector<uint16_t> m_indexList;
  uint32_t m_pending = 0;
  uint32_t m_extra = 0;
  std::array<IShaderProgram*, c_spriteShaderSlots> m_spriteShaders{};
  IRenderView* m_view = nullptr;
  uint32_t m_lastSourceBlend = 0, m_lastDestBlend = 0;
};

std::unique_ptr<ITranslucencySorter> makeTranslucencySorter(IRenderer& renderer);

}  // namespace orka::tes2
