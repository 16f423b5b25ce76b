#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

// Room for one object that a test destroys while one of its coroutines waits. Destroyed, its
// bytes are set to zero and stay readable: a coroutine that resumes into the object and writes
// to it leaves a byte that is no longer zero (Qt's containers take zero bytes for an empty one,
// so the write lands instead of crashing), which `untouched()` tells.
template <class T>
class DestroyedInPlace {
 public:
  DestroyedInPlace() = default;
  DestroyedInPlace(const DestroyedInPlace&) = delete;
  DestroyedInPlace& operator=(const DestroyedInPlace&) = delete;
  ~DestroyedInPlace() {
    if (made_) destroy();
  }

  template <class... Args>
  T& make(Args&&... args) {
    made_ = new (room_) T(std::forward<Args>(args)...);
    return *made_;
  }
  void destroy() {
    made_->~T();
    made_ = nullptr;
    std::memset(room_, 0, sizeof room_);
  }
  bool untouched() const {
    return std::all_of(std::begin(room_), std::end(room_),
                       [](std::byte b) { return b == std::byte{0}; });
  }

 private:
  alignas(T) std::byte room_[sizeof(T)];
  T* made_ = nullptr;
};
