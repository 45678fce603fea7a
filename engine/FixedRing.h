// A ring of the latest N records in storage fixed at construction: pushing past N overwrites the
// oldest, so a log that runs for hours neither grows nor allocates.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

template <class T, size_t N>
class FixedRing {
 public:
  static_assert(N > 0, "a ring holds at least one record");

  // The slot that becomes the newest record; its old contents are the caller's to overwrite.
  T& PushSlot() {
    T& slot = m_items[(m_first + m_size) % N];
    if (m_size < N)
      ++m_size;
    else
      m_first = (m_first + 1) % N;
    return slot;
  }
  void push_back(const T& value) { PushSlot() = value; }
  void clear() {
    m_first = 0;
    m_size = 0;
  }

  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  static constexpr size_t capacity() { return N; }
  // Oldest first.
  const T& operator[](size_t i) const { return m_items[(m_first + i) % N]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[m_size - 1]; }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const FixedRing* ring, size_t i) : m_ring(ring), m_i(i) {}
    const T& operator*() const { return (*m_ring)[m_i]; }
    const T* operator->() const { return &(*m_ring)[m_i]; }
    const_iterator& operator++() {
      ++m_i;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++m_i;
      return before;
    }
    bool operator==(const const_iterator& other) const { return m_i == other.m_i; }

   private:
    const FixedRing* m_ring = nullptr;
    size_t m_i = 0;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, m_size); }

 private:
  std::vector<T> m_items = std::vector<T>(N);  // on the heap: rings of thousands stay off the stack
  size_t m_first = 0;
  size_t m_size = 0;
};

}  // namespace engine
