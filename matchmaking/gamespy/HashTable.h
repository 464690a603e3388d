#pragma once
// A fixed number of DynArray buckets. Entering an element replaces (and
// frees) an equal one in its bucket, else appends it.
#include <cstdint>
#include <vector>

#include "matchmaking/gamespy/DynArray.h"

namespace orka::matchmaking::gamespy {

// h = lower(c) - h * 1664117991 over the text, in unsigned 32 bits.
uint32_t stringHash(const char* text);

template <typename T>
class HashTable {
 public:
  using HashFunction = uint32_t (*)(const T& element);
  using CompareFunction = typename DynArray<T>::CompareFunction;
  using FreeFunction = typename DynArray<T>::FreeFunction;

  HashTable(size_t bucketCount, size_t bucketRoom, HashFunction hash, CompareFunction compare,
            FreeFunction freeElement = nullptr)
      : m_hash(hash), m_compare(compare) {
    m_buckets.reserve(bucketCount ? bucketCount : 1);
    for (size_t i = 0; i < (bucketCount ? bucketCount : 1); ++i) m_buckets.emplace_back(bucketRoom, freeElement);
  }

  // The stored element equal to the key, or null.
  T* find(const T& key) {
    DynArray<T>& bucket = bucketOf(key);
    long at = bucket.search(key, 0, m_compare);
    return at < 0 ? nullptr : &bucket[static_cast<size_t>(at)];
  }
  // Enters the element and answers where it is stored.
  T* enter(T element) {
    DynArray<T>& bucket = bucketOf(element);
    long at = bucket.search(element, 0, m_compare);
    if (at >= 0) {
      bucket.replace(static_cast<size_t>(at), std::move(element));
      return &bucket[static_cast<size_t>(at)];
    }
    bucket.append(std::move(element));
    return &bucket[bucket.count() - 1];
  }
  size_t bucketCount() const { return m_buckets.size(); }
  size_t count() const {
    size_t n = 0;
    for (const DynArray<T>& bucket : m_buckets) n += bucket.count();
    return n;
  }
  template <typename F>
  void forEach(F&& visit) {
    for (DynArray<T>& bucket : m_buckets)
      for (T& element : bucket) visit(element);
  }

 private:
  DynArray<T>& bucketOf(const T& element) { return m_buckets[m_hash(element) % m_buckets.size()]; }

  std::vector<DynArray<T>> m_buckets;
  HashFunction m_hash;
  CompareFunction m_compare;
};

}  // namespace orka::matchmaking::gamespy
