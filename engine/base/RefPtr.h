#pragma once
// A field that keeps a Ref alive: retains what it is given, releases it when reset or destroyed.
#include <cstddef>
#include <utility>

#include "engine/base/Ref.h"

namespace ke {

template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* object) : ptr_(object) {  // NOLINT: implicit on purpose, fields take raw pointers
    if (ptr_) ptr_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.ptr_) {}
  RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <class U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& other) {
    if (this != &other) reset(other.ptr_);
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    if (this != &other) {
      T* old = std::exchange(ptr_, std::exchange(other.ptr_, nullptr));
      if (old) old->release();
    }
    return *this;
  }
  RefPtr& operator=(T* object) {
    reset(object);
    return *this;
  }

  // Retains the new object before releasing the old one, so re-assigning the same object is safe.
  void reset(T* object = nullptr) {
    if (object) object->retain();
    T* old = std::exchange(ptr_, object);
    if (old) old->release();
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  operator T*() const { return ptr_; }  // NOLINT: passes straight to raw-pointer APIs

 private:
  T* ptr_ = nullptr;
};

}  // namespace ke
