#include "engine/base/EngineContext.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Assert.h"
#include "engine/base/Files.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/MissingResources.h"
#include "engine/base/Ref.h"

namespace ke {
namespace {
EngineContext* g_current = nullptr;

[[noreturn]] void stop(const char* message, const char* what) {
  std::fprintf(stderr, "engine context: %s (%s)\n", message, what);
  std::abort();
}
}  // namespace

EngineContext::EngineContext() {
  if (g_current) stop("a second engine context while one exists", "EngineContext()");
  g_current = this;
  install(std::make_unique<ReleasePool>());
  install(std::make_unique<Files>());
  install(std::make_unique<MainThreadQueue>());
  install(std::make_unique<MissingResources>());
}

EngineContext::~EngineContext() {
  shuttingDown_ = true;
  // Objects the pool still holds go before the objects and services they may use.
  if (auto* pool = peek<ReleasePool>()) pool->drain();
  while (!objects_.empty()) {
    Owned o = objects_.back();
    objects_.pop_back();
    for (auto& entry : objectIndex_) {
      if (entry.second == o.object) entry.second = nullptr;
    }
    o.destroy(o.object);
  }
  for (int i = index(ServiceSlot::Count) - 1; i >= 0; --i) {
    Slot& s = slots_[i];
    s.make = nullptr;
    // A service may still be reached while its destructor runs (the runner's scenes reach it as
    // they go); the slot is empty once it is gone.
    if (s.object) s.destroy(s.object);
    s.object = nullptr;
    // What a service released as it went is released before the services below it go.
    if (auto* pool = peek<ReleasePool>()) pool->drain();
  }
  if (g_current == this) g_current = nullptr;
}

EngineContext& EngineContext::current() {
  if (!g_current) stop("no engine context (a shell or a test makes one first)", "ke::context()");
  return *g_current;
}

EngineContext* EngineContext::find() { return g_current; }

void* EngineContext::service(ServiceSlot s, const char* what) {
  Slot& slot = slots_[index(s)];
  if (!slot.object && slot.make && !shuttingDown_) {
    auto make = slot.make;
    make(*this);
  }
  if (!slot.object) stop("this context has no such service", what);
  return slot.object;
}

void EngineContext::put(ServiceSlot s, void* object, void (*destroy)(void*)) {
  Slot& slot = slots_[index(s)];
  if (slot.object) slot.destroy(slot.object);
  slot.object = object;
  slot.destroy = destroy;
}

void EngineContext::setMaker(ServiceSlot s, std::function<void(EngineContext&)> make) {
  slots_[index(s)].make = std::move(make);
}

void EngineContext::destroyObject(void*& slot) {
  void* object = slot;
  if (!object) return;
  slot = nullptr;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i].object == object) {
      Owned o = objects_[i];
      objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
      o.destroy(o.object);
      return;
    }
  }
}

void*& EngineContext::objectSlot(const void* tag) {
  for (auto& entry : objectIndex_) {
    if (entry.first == tag) return entry.second;
  }
  objectIndex_.emplace_back(tag, nullptr);
  return objectIndex_.back().second;
}

}  // namespace ke
