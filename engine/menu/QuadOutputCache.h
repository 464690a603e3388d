#pragma once
// Records the quads the batch collects between beginCapture and endCapture
// into a vertex block and replays every capture with one indexed draw each.
// Only one cache captures at a time (the flag lives in the batch).
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace orka::tes2 {
class IVertexBlock;
class IIndexBlock;
}  // namespace orka::tes2

namespace orka::tes2::menu {

class Picture;

class QuadOutputCache {
 public:
  // Quads the shared index pattern covers.
  static constexpr int c_patternQuads = 3640;
  static constexpr uint32_t c_patternIndices = 21845;

  QuadOutputCache(int32_t bufferVertexCount, int32_t bufferCount);
  ~QuadOutputCache();
  QuadOutputCache(const QuadOutputCache&) = delete;
  QuadOutputCache& operator=(const QuadOutputCache&) = delete;

  void beginCapture();
  // The handle of the new capture; -1 when nothing textured was captured, no
  // buffer is free or the quads do not fit (they stay for the batch's flush).
  int32_t endCapture();
  void release(int32_t handle);
  void releaseAll();
  void draw();

  int32_t getCaptureVertexCount(int32_t handle) const;
  size_t getBufferCount() const { return m_vertexBlocks.size(); }
  IVertexBlock* getVertexBlock(int32_t buffer) const;

 private:
  std::map<int32_t, int32_t> m_captures;  // handle -> batch vertex count
  std::vector<int32_t> m_freeBuffers;     // top at the back
  std::vector<IVertexBlock*> m_vertexBlocks;
  std::vector<Picture*> m_pictures;
  int32_t m_bufferVertexCount;
};

}  // namespace orka::tes2::menu
