#include "engine/action/ActionManager.h"

#include <cstdint>
#include <iterator>

#include "engine/action/Action.h"
#include "engine/base/Assert.h"
#include "engine/scene/Node.h"

namespace ke {

namespace {
constexpr size_t kPrefetchAhead = 8;
}  // namespace

ActionManager::~ActionManager() { clear(); }

bool ActionManager::alive(const Entry& e) const {
  return e.action && e.action->running_ && e.action->generation_ == e.generation;
}

void ActionManager::add(Action* action, Node* target) {
  if (!KE_ASSERT(action && target, "ActionManager: an action needs a target")) return;
  if (action->running_) {
    // Restarting a running action: the old run ends here.
    remove(action);
  }
  action->running_ = true;
  ++action->generation_;
  Entry e{RefPtr<Action>(action), RefPtr<Node>(target), action->generation_};
  byTarget_[target].push_back(static_cast<uint32_t>(entries_.size()));
  entries_.push_back(std::move(e));
  ++live_;
  action->start(target);
}

void ActionManager::kill(uint32_t index) {
  Action* a = entries_[index].action.get();
  stopped_.push_back(index);
  a->running_ = false;
  --live_;
  ++dead_;
  // Stopped at once, even from inside its own step: composites check for it and go no further.
  a->stop();
}

void ActionManager::remove(Action* action) {
  if (!action || !action->running_) return;
  Node* target = action->target();
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return;
  for (uint32_t i : it->second) {
    Entry& e = entries_[i];
    if (e.action.get() == action && alive(e)) {
      kill(i);
      return;
    }
  }
}

void ActionManager::removeAllFrom(Node* target) {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return;
  std::vector<uint32_t> indices = it->second;  // stop() may run more actions
  for (uint32_t i : indices) {
    if (alive(entries_[i])) kill(i);
  }
}

void ActionManager::removeByTag(int tag, Node* target) {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return;
  for (uint32_t i : it->second) {
    Entry& e = entries_[i];
    if (alive(e) && e.action->tag() == tag) {
      kill(i);
      return;
    }
  }
}

Action* ActionManager::findByTag(int tag, const Node* target) const {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return nullptr;
  for (uint32_t i : it->second) {
    const Entry& e = entries_[i];
    if (alive(e) && e.action->tag() == tag) return e.action.get();
  }
  return nullptr;
}

size_t ActionManager::countFor(const Node* target) const {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return 0;
  size_t n = 0;
  for (uint32_t i : it->second) n += alive(entries_[i]) ? 1 : 0;
  return n;
}

void ActionManager::step(float dt) {
  if (stepping_) return;
  stepping_ = true;
  const size_t n = entries_.size();  // actions run from here on step next frame
  for (size_t i = 0; i < n; ++i) {
    // The step is bound by fetching actions and targets from memory: thousands of them in a
    // battle, scattered over the heap. Asking for those a few entries ahead hides most of it.
    if (i + kPrefetchAhead < n) {
      const Entry& ahead = entries_[i + kPrefetchAhead];
      __builtin_prefetch(ahead.action.get());
      __builtin_prefetch(ahead.target.get());
    }
    if (!alive(entries_[i])) continue;
    Action* a = entries_[i].action.get();
    RefPtr<Action> keep(a);
    const uint32_t generation = entries_[i].generation;
    if (!entries_[i].target->isRunning()) continue;
    a->step(dt);
    // entries_ may have grown (and moved) during the step.
    if (a->running_ && a->generation_ == generation && a->isDone()) kill(static_cast<uint32_t>(i));
  }
  stepping_ = false;
  if (dead_ > 0) compact();
}

void ActionManager::collect() {
  if (!stepping_ && dead_ > 0) compact();
}

void ActionManager::compact() {
  // Releasing targets may destroy nodes, whose clean-up may come back here (stopping or running
  // actions): the released references leave entries_ before any of them is let go.
  std::vector<Entry> released;
  released.reserve(stopped_.size());
  std::vector<uint32_t> stopped;
  stopped.swap(stopped_);
  for (uint32_t i : stopped) {
    Entry& e = entries_[i];
    if (!e.action || alive(e)) continue;
    auto it = byTarget_.find(e.target.get());
    if (it != byTarget_.end()) {
      std::vector<uint32_t>& mine = it->second;
      for (size_t k = 0; k < mine.size(); ++k) {
        if (mine[k] == i) {
          mine.erase(mine.begin() + static_cast<long>(k));
          break;
        }
      }
      if (mine.empty()) byTarget_.erase(it);
    }
    released.push_back(std::move(e));
    ++holes_;
  }
  dead_ = 0;
  if (holes_ > 64 && holes_ > live_) squeeze();
  released.clear();
}

void ActionManager::squeeze() {
  // Every kept entry moves down to its new index; the target lists are renumbered where they are
  // (their order stays, as the order of the entries does) rather than built again.
  constexpr uint32_t kReleased = UINT32_MAX;
  std::vector<uint32_t> moved(entries_.size(), kReleased);
  uint32_t out = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].action) continue;
    moved[i] = out;
    if (out != i) entries_[out] = std::move(entries_[i]);
    ++out;
  }
  entries_.resize(out);
  for (auto it = byTarget_.begin(); it != byTarget_.end();) {
    std::vector<uint32_t>& mine = it->second;
    size_t kept = 0;
    for (uint32_t i : mine) {
      if (moved[i] != kReleased && alive(entries_[moved[i]])) mine[kept++] = moved[i];
    }
    mine.resize(kept);
    it = mine.empty() ? byTarget_.erase(it) : std::next(it);
  }
  // Stopped entries not yet released keep their place under their new index.
  stopped_.clear();
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (!alive(entries_[i])) stopped_.push_back(i);
  }
  dead_ = stopped_.size();
  holes_ = 0;
}

void ActionManager::clear() {
  std::vector<Entry> old;
  old.swap(entries_);
  byTarget_.clear();
  stopped_.clear();
  live_ = 0;
  dead_ = 0;
  holes_ = 0;
  for (auto& e : old) {
    if (e.action && e.action->running_ && e.action->generation_ == e.generation) {
      e.action->running_ = false;
      e.action->stop();
    }
  }
  old.clear();
}

}  // namespace ke
