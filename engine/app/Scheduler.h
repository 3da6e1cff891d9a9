#pragma once
// Per-frame callbacks of nodes, run in the order they were scheduled, only while their node is
// running. Entries of a node are dropped when the node is cleaned up or destroyed.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ke {

class Node;

class Scheduler {
 public:
  // Node::update(dt) every frame.
  void scheduleUpdate(Node* node);
  // `fn` every `interval` seconds (0 = every frame); `repeat` further calls after the first
  // (-1 = forever); the first call after `delay` (or after `interval` when delay is 0 and the
  // interval is not). Scheduling a key a node already uses replaces the entry in place.
  void schedule(Node* node, const std::string& key, std::function<void(float)> fn, float interval, int repeat,
                float delay);
  void unschedule(Node* node, const std::string& key);
  void unscheduleUpdate(Node* node);
  void unscheduleAll(Node* node);
  bool isScheduled(const Node* node, const std::string& key) const;
  bool isUpdateScheduled(const Node* node) const;

  void step(float dt);
  size_t size() const;
  void clear();

 private:
  struct Entry {
    Node* node = nullptr;  // not retained: nodes remove their entries when they go
    std::string key;       // "" for update()
    bool isUpdate = false;
    std::function<void(float)> fn;
    float interval = 0;
    int repeat = -1;
    float delay = 0;
    double elapsed = 0;
    bool started = false;
    bool alive = true;
  };
  Entry* find(const Node* node, const std::string& key, bool isUpdate);
  const Entry* find(const Node* node, const std::string& key, bool isUpdate) const;
  void compact();

  std::vector<Entry> entries_;
  bool stepping_ = false;
  bool dirty_ = false;
};

}  // namespace ke
