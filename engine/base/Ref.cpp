#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace ke {

Ref::~Ref() = default;

void Ref::retain() { ++refs_; }

void Ref::release() {
  // A release too many; deleting again would corrupt memory, so a release build ignores it.
  if (!KE_ASSERT(refs_ > 0, "Ref: release of an object with no references left (%p)",
                 static_cast<void*>(this)))
    return;
  if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
  ke::context().releasePool().add(this);
  return this;
}

void ReleasePool::add(Ref* object) {
  if (object) objects_.push_back(object);
}

void ReleasePool::drain() {
  if (draining_) return;
  draining_ = true;
  // Releasing may delete objects whose destructors autorelease more; keep going until empty.
  while (!objects_.empty()) {
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
  }
  draining_ = false;
}

bool ReleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace ke
