#pragma once
// Reference counting. Every node and action is a Ref: it starts with one reference owned by its
// creator; autorelease() hands that reference to the release pool, which gives it back at the end
// of the frame. Whatever keeps the object (a parent node, a RefPtr, an explicit retain) must take
// its own reference before then.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/EngineContext.h"

namespace ke {

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Drops one reference; the object is deleted when the last one goes.
  void release();
  // Gives the caller's reference to the release pool; returns this for chaining.
  Ref* autorelease();

  uint32_t referenceCount() const { return refs_; }

 private:
  uint32_t refs_ = 1;
};

// Holds the references handed over by autorelease() and gives them back at drain() (the scene
// runner drains it at the end of every frame). An object autoreleased twice is released twice.
class ReleasePool {
 public:
  void add(Ref* object);
  // Releases everything added so far, including objects added while draining.
  void drain();
  size_t pending() const { return objects_.size(); }
  bool contains(const Ref* object) const;

 private:
  std::vector<Ref*> objects_;
  bool draining_ = false;
};

// new + autorelease, the usual body of a static create(): the object, or null when allocation
// fails.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
  T* object = new (std::nothrow) T(std::forward<Args>(args)...);
  if (object) object->autorelease();
  return object;
}

// Hands a freshly made object (or null) to the release pool: `return autoreleased(new T(...));`
template <class T>
T* autoreleased(T* object) {
  if (object) object->autorelease();
  return object;
}

}  // namespace ke
