#include "ai/bot/navigation/AStarEngine.h"

#include <algorithm>
#include <new>

#include "ai/bot/core/AIClock.h"
#include "engine/core/Random.h"

namespace orka::ks::ai {

namespace {

// Constant-initialised: usable before any constructor runs; its blocks stay
// until the process ends.
constinit MemoryPool s_nodePool(uint32_t(sizeof(AStarNode)), AStarEngine::c_nodesPerBlock, AStarEngine::c_nodeBlocks);

constexpr size_t c_initialHeap = 4001;
constexpr double c_wholeSearchBudget = 10000000.0;

double realTimeNow() {
  AIClock* clock = AIClock::instance();
  return clock ? clock->realTime() : 0.0;
}

int32_t wrapInto(int32_t value, int32_t capacity) {
  const int32_t r = value % capacity;
  return r < 0 ? r + capacity : r;
}

}  // namespace

bool AStarNode::isBetterThan(const AStarNode& other) const {
  if (f != other.f) return f < other.f;
  return tes2::sharedRandom().nextUnit() < 0.5f;
}

int32_t PathRing::used() const { return capacity > 0 ? wrapInto(writeIndex - readIndex, capacity) : 0; }

MemoryPool& AStarEngine::nodePool() { return s_nodePool; }

AStarEngine::AStarEngine() {
  m_heap.reserve(c_initialHeap);
  m_heap.push_back(nullptr);
  m_nodes.reserve(c_nodeLimit);
}

AStarEngine::~AStarEngine() {
  reset();
  dropProblem();
}

void AStarEngine::dropProblem() {
  delete m_problem;
  m_problem = nullptr;
}

AStarNode* AStarEngine::allocateNode() {
  if (m_nodes.size() >= size_t(c_nodeLimit)) return nullptr;
  void* memory = s_nodePool.allocate(sizeof(AStarNode));
  if (!memory) return nullptr;
  auto* node = new (memory) AStarNode();
  m_nodes.push_back(node);
  return node;
}

int32_t AStarEngine::bucketOf(const AStarNode& node) {
  // 32-bit wrapping arithmetic, remainder with the dividend's sign.
  const auto sum = int32_t(uint32_t(node.x) * 17u + uint32_t(node.z) * 31u);
  const int32_t r = sum % c_tableSize;
  return r < 0 ? -r : r;
}

AStarNode* AStarEngine::find(const std::array<AStarNode*, c_tableSize>& table, const AStarNode& key) const {
  for (AStarNode* n = table[size_t(bucketOf(key))]; n; n = n->hashNext)
    if (n->sameIdentity(key)) return n;
  return nullptr;
}

void AStarEngine::insert(std::array<AStarNode*, c_tableSize>& table, AStarNode* node) {
  AStarNode*& head = table[size_t(bucketOf(*node))];
  node->hashNext = head;
  head = node;
}

void AStarEngine::unlink(std::array<AStarNode*, c_tableSize>& table, AStarNode* node) {
  for (AStarNode** link = &table[size_t(bucketOf(*node))]; *link; link = &(*link)->hashNext) {
    if (*link == node) {
      *link = node->hashNext;
      node->hashNext = nullptr;
      return;
    }
  }
}

void AStarEngine::siftUp(uint32_t index) {
  AStarNode* node = m_heap[index];
  while (index > 1) {
    AStarNode* parent = m_heap[index / 2];
    if (!node->isBetterThan(*parent)) break;
    m_heap[index] = parent;
    parent->heapIndex = index;
    index /= 2;
  }
  m_heap[index] = node;
  node->heapIndex = index;
}

void AStarEngine::pushOrRaise(AStarNode* node) {
  if (node->heapIndex != 0 && node->heapIndex < m_heap.size() && m_heap[node->heapIndex] == node) {
    siftUp(node->heapIndex);
    return;
  }
  m_heap.push_back(node);
  siftUp(uint32_t(m_heap.size() - 1));
}

AStarNode* AStarEngine::popBest() {
  AStarNode* best = m_heap[1];
  best->heapIndex = 0;
  AStarNode* moving = m_heap.back();
  m_heap.pop_back();
  moving->heapIndex = 0;
  const auto size = uint32_t(m_heap.size() - 1);
  if (moving != best && size >= 1) {
    uint32_t index = 1;
    for (;;) {
      uint32_t child = index * 2;
      if (child > size) break;
      if (child + 1 <= size && m_heap[child + 1]->isBetterThan(*m_heap[child])) ++child;
      AStarNode* chosen = m_heap[child];
      if (chosen->isBetterThan(*moving)) {
        m_heap[index] = chosen;
        chosen->heapIndex = index;
      } else {
        // The moving node settles here and the passed-over child carries on down.
        m_heap[index] = moving;
        moving->heapIndex = index;
        moving = chosen;
      }
      index = child;
    }
    m_heap[index] = moving;
    moving->heapIndex = index;
  }
  unlink(m_openTable, best);
  return best;
}

void AStarEngine::closeNode(AStarNode* node) {
  node->closedPrev = nullptr;
  node->closedNext = m_closedHead;
  if (m_closedHead) m_closedHead->closedPrev = node;
  m_closedHead = node;
  insert(m_closedTable, node);
}

void AStarEngine::unlinkClosed(AStarNode* node) {
  unlink(m_closedTable, node);
  if (node->closedPrev) node->closedPrev->closedNext = node->closedNext;
  else m_closedHead = node->closedNext;
  if (node->closedNext) node->closedNext->closedPrev = node->closedPrev;
  node->closedPrev = node->closedNext = nullptr;
}

void AStarEngine::reset() {
  m_slots.fill(nullptr);
  m_result = m_start = m_goal = nullptr;
  if (m_nodes.empty()) return;
  m_closedHead = nullptr;
  m_openTable.fill(nullptr);
  m_closedTable.fill(nullptr);
  for (AStarNode* node : m_nodes) {
    node->~AStarNode();
    s_nodePool.deallocate(node, sizeof(AStarNode));
  }
  m_nodes.clear();
  m_heap.resize(1);
}

bool AStarEngine::searchToEnd(const AStarSearch& problem) {
  bool notFinished = false;
  return search(problem, false, c_wholeSearchBudget, notFinished);
}

bool AStarEngine::search(const AStarSearch& problem, bool resume, double budgetSeconds, bool& notFinished) {
  notFinished = false;
  const double deadline = realTimeNow() + budgetSeconds;
  if (!resume || !m_problem) {
    dropProblem();
    reset();
    m_problem = problem.clone();
    if (!m_problem) return false;
    m_goal = allocateNode();
    m_start = m_goal ? allocateNode() : nullptr;
    if (!m_start) {
      // The pool is exhausted before the search could begin.
      reset();
      dropProblem();
      return false;
    }
    m_problem->initGoal(*m_goal);
    m_goal->g = m_goal->h = m_goal->f = 0;
    m_goal->parent = nullptr;
    m_problem->initStart(*m_start);
    m_start->g = 0;
    m_start->h = m_problem->estimate(*m_start);
    m_start->f = m_start->h;
    m_start->parent = nullptr;
    m_iterationsLeft = std::min(c_nodeLimit, m_problem->maxIterations);
    m_successorCount = std::clamp(m_problem->maxSuccessors, 0, c_successorSlots);
    m_slots.fill(nullptr);
    m_result = m_start;
    insert(m_openTable, m_start);
    pushOrRaise(m_start);
  }

  bool found = false;
  for (;;) {
    if (!(realTimeNow() < deadline)) {
      notFinished = true;
      break;
    }
    if (m_heap.size() <= 1) break;
    if (--m_iterationsLeft < 1) break;
    AStarNode* current = popBest();
    m_result = current;
    if (m_problem->isGoal(*current)) {
      found = true;
      break;
    }
    bool slotsFilled = true;
    for (int32_t i = 0; i < m_successorCount && slotsFilled; ++i)
      if (!m_slots[size_t(i)]) slotsFilled = (m_slots[size_t(i)] = allocateNode()) != nullptr;
    if (!slotsFilled) break;
    const int32_t n = std::clamp(m_problem->expand(*current, m_slots.data(), m_costs.data()), 0, m_successorCount);
    m_successorCount = std::clamp(m_problem->maxSuccessors, 0, c_successorSlots);
    for (int32_t i = 0; i < n; ++i) {
      AStarNode* s = m_slots[size_t(i)];
      const int32_t newG = current->g + int32_t(m_costs[size_t(i)]);
      AStarNode* inOpen = find(m_openTable, *s);
      AStarNode* inClosed = inOpen ? nullptr : find(m_closedTable, *s);
      AStarNode* existing = inOpen ? inOpen : inClosed;
      if (existing && existing->g < newG) continue;
      const bool equalCost = existing && existing->g == newG;
      AStarNode* target = existing ? existing : s;
      target->parent = current;
      target->g = newG;
      target->h = s->h;
      target->f = newG + s->h;
      target->tag = s->tag;
      if (inOpen) {
        pushOrRaise(target);
      } else if (inClosed) {
        // Reached again at the same cost: the new parent is taken, but its
        // successors were already offered at this cost, so it stays closed.
        if (equalCost) continue;
        unlinkClosed(target);
        insert(m_openTable, target);
        pushOrRaise(target);
      } else {
        m_slots[size_t(i)] = nullptr;
        insert(m_openTable, target);
        pushOrRaise(target);
      }
    }
    closeNode(current);
  }

  if (notFinished) return true;
  dropProblem();
  if (found) return true;
  reset();
  return false;
}

int32_t AStarEngine::pathLength() const {
  int32_t n = 0;
  const auto bound = int32_t(m_nodes.size());
  for (const AStarNode* node = m_result; node && n < bound; node = node->parent) {
    ++n;
    if (node == m_start) break;
  }
  return n;
}

int32_t AStarEngine::getPath(MapPos* out, int32_t capacity) const {
  const int32_t n = pathLength();
  if (capacity <= 0 || n == 0) return 0;
  const AStarNode* node = m_result;
  for (int32_t skip = n - capacity; skip > 0; --skip) node = node->parent;
  const int32_t kept = std::min(n, capacity);
  for (int32_t i = kept - 1; i >= 0; --i, node = node->parent) out[i] = MapPos{node->x, node->y, node->z};
  return kept;
}

int32_t AStarEngine::appendPathToRing(PathRing& ring) const {
  if (ring.capacity <= 0) return 0;
  const int32_t room = ring.capacity - 1 - ring.used();
  const int32_t n = pathLength();
  const int32_t k = std::min(n, room);
  if (k <= 0) return 0;
  const AStarNode* node = m_result;
  for (int32_t skip = n - k; skip > 0; --skip) node = node->parent;
  for (int32_t i = k - 1; i >= 0; --i, node = node->parent)
    ring.entries[size_t(wrapInto(ring.writeIndex + i, ring.capacity))] = MapPos{node->x, node->y, node->z};
  ring.writeIndex = wrapInto(ring.writeIndex + k, ring.capacity);
  return k;
}

int32_t AStarEngine::visitPath(PathVisitor& visitor) {
  const int32_t n = pathLength();
  std::vector<MapPos> path(size_t(n > 0 ? n : 0));
  const AStarNode* node = m_result;
  for (int32_t i = n - 1; i >= 0; --i, node = node->parent) path[size_t(i)] = MapPos{node->x, node->tag, node->z};
  for (const MapPos& pos : path) visitor.visit(pos);
  reset();
  return n;
}

int32_t AStarEngine::getExploredNodes(MapPos* out, int32_t count) const {
  int32_t copied = 0;
  for (const AStarNode* node = m_closedHead; node && copied < count; node = node->closedNext)
    out[copied++] = MapPos{node->x, node->y, node->z};
  return copied;
}

}  // namespace orka::ks::ai
