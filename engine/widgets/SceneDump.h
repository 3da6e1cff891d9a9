#pragma once
// The scene inspector: the whole node tree as JSON, for engineers and tests. Each node gives its
// kind (its class), the engine class it is built on, its name and tag, the picture it shows or
// the text it writes, position, anchor, content size, scale, rotation, its bounding box in design
// space, z-order, visible (its own flag and whether it is shown at all), opacity and colour (its
// own and as displayed), and its children in drawing order. Menu items add enabled and selected,
// progress bars their percentage.
//
//   {"frame": 120, "visibleSize": [640, 960], "root": {"kind": "GameScene", "children": [...]}}
#include <cstdint>
#include <string>

namespace ke {

class Node;

class SceneDump {
 public:
  // The subtree of `root` (null gives "null"). `frame` is written beside it when not negative.
  static std::string toJson(Node* root, int64_t frame = -1);
  // Writes toJson to a file (its folder is made); false and a log line when it cannot.
  static bool writeFile(Node* root, const std::string& path, int64_t frame = -1);
  // The running scene of the scene runner, written to DIR/scene_<frame>.json.
  static bool writeRunningScene(const std::string& dir, int64_t frame);
};

}  // namespace ke
