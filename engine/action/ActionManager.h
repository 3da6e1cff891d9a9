#pragma once
// Owns the running actions and steps them once per frame, in the order they were run. An action
// only steps while its target is running (in the running scene). Actions started or stopped while
// stepping take effect safely: new ones step from the next frame.
#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"

namespace ke {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts `action` on `target` (reset to its beginning).
  void add(Action* action, Node* target);
  void remove(Action* action);
  void removeAllFrom(Node* target);
  void removeByTag(int tag, Node* target);
  Action* findByTag(int tag, const Node* target) const;
  size_t countFor(const Node* target) const;

  void step(float dt);
  size_t size() const { return live_; }
  // Stops everything (tests, shutting down).
  void clear();

 private:
  struct Entry {
    RefPtr<Action> action;
    RefPtr<Node> target;
    bool alive = true;
  };
  void compact();
  std::vector<Entry> entries_;
  size_t live_ = 0;
  bool stepping_ = false;
  bool dirty_ = false;
};

}  // namespace ke
