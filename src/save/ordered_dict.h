#pragma once
// A text-keyed map that enumerates in insertion order, as the saved documents list their entries.
// Removal is amortised O(1): a removed entry leaves a hole that iteration skips and that is
// squeezed out once holes make up half of the storage, so clearing hundreds of units from an
// island of thousands stays cheap.
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sky {

template <class V>
class OrderedDict {
  using Slot = std::optional<std::pair<std::string, V>>;

 public:
  using value_type = std::pair<std::string, V>;

  template <bool Const>
  class Iter {
    using Vec = std::conditional_t<Const, const std::vector<Slot>, std::vector<Slot>>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = OrderedDict::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;
    Iter() = default;
    Iter(Vec* v, std::size_t i) : v_(v), i_(i) { skip(); }
    reference operator*() const { return *(*v_)[i_]; }
    pointer operator->() const { return &*(*v_)[i_]; }
    Iter& operator++() {
      ++i_;
      skip();
      return *this;
    }
    Iter operator++(int) {
      Iter t = *this;
      ++*this;
      return t;
    }
    bool operator==(const Iter& o) const { return i_ == o.i_; }

   private:
    void skip() {
      while (v_ && i_ < v_->size() && !(*v_)[i_]) ++i_;
    }
    Vec* v_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  V* Find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &slots_[it->second]->second;
  }
  const V* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &slots_[it->second]->second;
  }
  bool ContainsKey(std::string_view key) const { return index_.find(key) != index_.end(); }

  // Replaces the value in place, or appends the key.
  V& Set(std::string_view key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
      return *v;
    }
    index_.emplace(std::string(key), slots_.size());
    slots_.emplace_back(std::in_place, std::string(key), std::move(value));
    return slots_.back()->second;
  }
  // Appends the key; false (nothing changed) when it is already there.
  bool Add(std::string_view key, V value) {
    if (ContainsKey(key)) return false;
    Set(key, std::move(value));
    return true;
  }
  V& operator[](std::string_view key) {
    if (V* v = Find(key)) return *v;
    return Set(key, V{});
  }
  bool Remove(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    slots_[it->second].reset();
    index_.erase(it);
    if (++holes_ * 2 > slots_.size()) Compact();
    return true;
  }
  void Clear() {
    slots_.clear();
    index_.clear();
    holes_ = 0;
  }
  std::size_t Count() const { return index_.size(); }
  bool empty() const { return index_.empty(); }

  iterator begin() { return iterator(&slots_, 0); }
  iterator end() { return iterator(&slots_, slots_.size()); }
  const_iterator begin() const { return const_iterator(&slots_, 0); }
  const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  void Compact() {
    std::vector<Slot> kept;
    kept.reserve(index_.size());
    for (auto& s : slots_)
      if (s) kept.push_back(std::move(s));
    slots_ = std::move(kept);
    for (std::size_t i = 0; i < slots_.size(); ++i) index_.find(slots_[i]->first)->second = i;
    holes_ = 0;
  }

  std::vector<Slot> slots_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
  std::size_t holes_ = 0;
};

}  // namespace sky
