#pragma once
// Owns the running actions and steps them once per frame, in the order they were run. An action
// only steps while its target is running (in the running scene). Actions started or stopped while
// stepping take effect safely: new ones step from the next frame.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace ke {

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
  // Lets go of stopped actions and their targets now instead of after the next step.
  void collect();

 private:
  struct Entry {
    RefPtr<Action> action;
    RefPtr<Node> target;  // kept alive while its actions run
    uint32_t generation = 0;
  };
  bool alive(const Entry& e) const;
  void kill(uint32_t index);
  // Lets go of the entries stopped since the last call: only those are touched, so a frame in
  // which a few of many actions end costs a few steps, not a rebuild of every entry.
  void compact();
  // Closes the holes the released entries left, once they outnumber the live ones.
  void squeeze();
  std::vector<Entry> entries_;  // in the order run; released entries stay as holes (no action)
  std::unordered_map<const Node*, std::vector<uint32_t>> byTarget_;  // indices of live entries
  std::vector<uint32_t> stopped_;                                    // stopped, not yet released
  size_t live_ = 0;
  size_t dead_ = 0;
  size_t holes_ = 0;
  bool stepping_ = false;
};

}  // namespace ke
