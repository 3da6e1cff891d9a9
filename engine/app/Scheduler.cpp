/*
 * Walks an ordered list of entries once per step, updating nodes or firing timed callbacks while
 * their node runs. Callbacks may change the schedule mid-walk, so unscheduling marks an entry dead
 * and sets dirty_, and compact() erases the marked ones at once or, during a step, at its end. New
 * entries go to the back.
 */
#include "engine/app/Scheduler.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace ke {
namespace {
constexpr double kEndTolerance = 1e-6;
}

Scheduler::Entry* Scheduler::find(const Node* node, const std::string& key, bool isUpdate) {
  for (auto& e : entries_) {
    // Dead entries never match, so a key can be scheduled again before its old entry is erased. An
    // update entry matches on the node alone.
    if (e.alive && e.node == node && e.isUpdate == isUpdate && (isUpdate || e.key == key)) return &e;
  }
  return nullptr;
}

const Scheduler::Entry* Scheduler::find(const Node* node, const std::string& key, bool isUpdate) const {
  return const_cast<Scheduler*>(this)->find(node, key, isUpdate);
}

void Scheduler::scheduleUpdate(Node* node) {
  if (!node || find(node, "", true)) return;
  Entry e;
  e.node = node;
  e.isUpdate = true;
  entries_.push_back(std::move(e));
  node->hasSchedules_ = true;
}

void Scheduler::schedule(Node* node, const std::string& key, std::function<void(float)> fn, float interval,
                         int repeat, float delay) {
  if (!node || !fn) return;
  Entry fresh;
  fresh.node = node;
  fresh.key = key;
  fresh.fn = std::move(fn);
  fresh.interval = std::max(0.0f, interval);
  fresh.repeat = repeat;
  fresh.delay = std::max(0.0f, delay);
  if (Entry* existing = find(node, key, false)) {
    *existing = std::move(fresh);  // keeps its place in the order
  } else {
    entries_.push_back(std::move(fresh));
  }
  node->hasSchedules_ = true;
}

void Scheduler::unschedule(Node* node, const std::string& key) {
  if (Entry* e = find(node, key, false)) {
    e->alive = false;
    dirty_ = true;
  }
  if (!stepping_) compact();
}

void Scheduler::unscheduleUpdate(Node* node) {
  if (Entry* e = find(node, "", true)) {
    e->alive = false;
    dirty_ = true;
  }
  if (!stepping_) compact();
}

void Scheduler::unscheduleAll(Node* node) {
  for (auto& e : entries_) {
    if (e.node == node && e.alive) {
      e.alive = false;
      dirty_ = true;
    }
  }
  if (node) node->hasSchedules_ = false;
  if (!stepping_) compact();
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const {
  return find(node, key, false) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Node* node) const { return find(node, "", true) != nullptr; }

size_t Scheduler::size() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

void Scheduler::step(float dt) {
  if (stepping_) return;
  stepping_ = true;
  const size_t n = entries_.size();  // added while stepping: from the next frame
  for (size_t i = 0; i < n; ++i) {
    // Comes before the node is touched, because a dead entry's pointer may outlive its node.
    if (!entries_[i].alive) continue;
    Node* node = entries_[i].node;
    // A node that is not running gathers no elapsed time, so its timers continue where they stood.
    if (!node->isRunning()) continue;
    RefPtr<Node> keep(node);  // the node may drop itself from the tree while updating
    if (entries_[i].isUpdate) {
      node->update(dt);
      continue;
    }
    Entry& e = entries_[i];
    e.elapsed += dt;
    const double wait = e.started ? e.interval : (e.delay > 0 ? e.delay : e.interval);
    if (e.elapsed < wait - kEndTolerance) continue;
    const float since = static_cast<float>(e.elapsed);
    // The overshoot goes to the callback and is not carried over: interval 1 at steps of 0.4 fires
    // at 1.2, then counts from 0.
    e.elapsed = 0;
    e.started = true;
    // A repeat of 2 gives three calls: 2 becomes 1, 1 becomes 0, and 0 ends it. A negative repeat
    // never counts down.
    bool last = e.repeat == 0;
    if (e.repeat > 0) --e.repeat;
    if (last) {
      // Marked before the call, so a callback that schedules its own key again gets a new entry,
      // not one about to be erased.
      e.alive = false;
      dirty_ = true;
    }
    auto fn = e.fn;  // the entry may be replaced or the vector grow during the call
    fn(since);
  }
  stepping_ = false;
  compact();
}

void Scheduler::compact() {
  if (!dirty_) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
  dirty_ = false;
}

void Scheduler::clear() {
  for (auto& e : entries_) {
    if (e.alive && e.node) e.node->hasSchedules_ = false;
  }
  entries_.clear();
  dirty_ = false;
}

}  // namespace ke
