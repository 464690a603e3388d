#pragma once
// Names to pointers in a fixed number of chained buckets. The bucket comes
// from the case-blind name hash, but keys compare exactly: two names that
// differ only in case share a bucket and stay two keys. New keys go to the
// head of their chain.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Debug.h"

namespace orka::tes2 {

template <class Value>
class StringHashTable {
 public:
  explicit StringHashTable(uint32_t bucketCount)
      : m_count(bucketCount ? bucketCount : 1), m_buckets(new Node*[m_count]()) {}
  ~StringHashTable() { clear(); }
  StringHashTable(const StringHashTable&) = delete;
  StringHashTable& operator=(const StringHashTable&) = delete;

  uint32_t bucketCount() const { return m_count; }
  uint32_t bucketOf(const std::string& key) const { return hashStringNoCase(key) % m_count; }
  bool contains(uint32_t bucket, const std::string& key) const {
    return bucket < m_count && findNode(bucket, key) != nullptr;
  }
  bool contains(const std::string& key) const { return contains(bucketOf(key), key); }
  Value* find(const std::string& key) const {
    const Node* node = findNode(bucketOf(key), key);
    return node ? node->value : nullptr;
  }
  // False, changing nothing, when the key is taken.
  bool insert(const std::string& key, Value* value) {
    uint32_t bucket = bucketOf(key);
    if (findNode(bucket, key)) return false;
    m_buckets[bucket] = new Node{m_buckets[bucket], key, value};
    return true;
  }
  bool remove(const std::string& key) {
    for (Node** link = &m_buckets[bucketOf(key)]; *link; link = &(*link)->next) {
      if ((*link)->key != key) continue;
      Node* gone = *link;
      *link = gone->next;
      delete gone;
      return true;
    }
    return false;
  }
  void clear() {
    for (uint32_t i = 0; i < m_count; ++i) {
      while (Node* node = m_buckets[i]) {
        m_buckets[i] = node->next;
        delete node;
      }
    }
  }

 private:
  struct Node {
    Node* next;
    std::string key;
    Value* value;
  };
  const Node* findNode(uint32_t bucket, const std::string& key) const {
    for (const Node* node = m_buckets[bucket]; node; node = node->next)
      if (node->key == key) return node;
    return nullptr;
  }

  uint32_t m_count;
  std::unique_ptr<Node*[]> m_buckets;
};

}  // namespace orka::tes2
