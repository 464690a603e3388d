#pragma once
// A growable array of elements of one type that may own them: freeing the
// array (or replacing an element) hands each element to the free function.
// Removing an element does not free it; the caller takes it over.
#include <cstddef>
#include <utility>
#include <vector>

namespace orka::matchmaking::gamespy {

template <typename T>
class DynArray {
 public:
  using FreeFunction = void (*)(T& element);
  using CompareFunction = int (*)(const T& a, const T& b);

  explicit DynArray(size_t growthStep = 8, FreeFunction freeElement = nullptr)
      : m_step(growthStep ? growthStep : 1), m_free(freeElement) {}
  DynArray(DynArray&& other) noexcept
      : m_items(std::move(other.m_items)), m_step(other.m_step), m_free(other.m_free) {
    other.m_items.clear();
  }
  DynArray& operator=(DynArray&& other) noexcept {
    if (this != &other) {
      freeAll();
      m_items = std::move(other.m_items);
      other.m_items.clear();
      m_step = other.m_step;
      m_free = other.m_free;
    }
    return *this;
  }
  DynArray(const DynArray&) = delete;
  DynArray& operator=(const DynArray&) = delete;
  ~DynArray() { freeAll(); }

  size_t count() const { return m_items.size(); }
  size_t capacity() const { return m_items.capacity(); }
  T& operator[](size_t index) { return m_items[index]; }
  const T& operator[](size_t index) const { return m_items[index]; }
  T* data() { return m_items.data(); }
  T* begin() { return m_items.data(); }
  T* end() { return m_items.data() + m_items.size(); }

  void append(T element) {
    grow();
    m_items.push_back(std::move(element));
  }
  // Inserts before index; an index at or past the end appends.
  void insert(size_t index, T element) {
    grow();
    if (index > m_items.size()) index = m_items.size();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
  }
  // Takes the element out without freeing it.
  T remove(size_t index) {
    T element = std::move(m_items[index]);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    return element;
  }
  void replace(size_t index, T element) {
    if (m_free) m_free(m_items[index]);
    m_items[index] = std::move(element);
  }
  // The index of the first element from `from` on that compares equal, or -1.
  long search(const T& key, size_t from, CompareFunction compare) const {
    for (size_t i = from; i < m_items.size(); ++i)
      if (compare(key, m_items[i]) == 0) return static_cast<long>(i);
    return -1;
  }
  void freeAll() {
    if (m_free)
      for (T& element : m_items) m_free(element);
    m_items.clear();
  }

 private:
  // Grows by whole steps, as the list of a busy server browser keeps growing.
  void grow() {
    if (m_items.size() == m_items.capacity()) m_items.reserve(m_items.capacity() + m_step);
  }

  std::vector<T> m_items;
  size_t m_step;
  FreeFunction m_free;
};

}  // namespace orka::matchmaking::gamespy
