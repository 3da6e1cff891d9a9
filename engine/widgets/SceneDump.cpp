/*
 * Turns a node tree into JSON text and can write that text to a file. writeNode walks the tree
 * depth first and hands the world transform and the visibility of the parent down to the children,
 * while Writer collects the text and places the commas. toJson starts the walk with the transform
 * and visibility found above the root, so a subtree's boxes are still in design space and its
 * shown flags still count hidden ancestors. The walk sorts children as it goes, so it needs nodes
 * it may change.
 */
#include "engine/widgets/SceneDump.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <typeinfo>

#include "engine/app/SceneRunner.h"
#include "engine/base/FloatText.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/ScrollView.h"

namespace ke {
namespace {

// The class of a node as its source names it ("Tower", "Sprite"), without the engine's namespace.
std::string className(const Node& node) {
  // typeid on a reference to a polymorphic object gives its run-time class, not Node.
  const char* mangled = typeid(node).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  // The demangled name is allocated with malloc and must be freed here, after the copy into name;
  // freeing null is harmless.
  std::free(plain);
  if (name.rfind("ke::", 0) == 0) name.erase(0, 4);
  return name;
}

// The engine class a node is built on: what a reader can expect of its fields.
const char* engineBase(const Node& node) {
  // The first match wins, so a derived class must be tested before its base: ImageMenuItem before
  // MenuItem, Menu before Layer.
  if (dynamic_cast<const ImageMenuItem*>(&node)) return "ImageMenuItem";
  if (dynamic_cast<const MenuItem*>(&node)) return "MenuItem";
  if (dynamic_cast<const Label*>(&node)) return "Label";
  if (dynamic_cast<const AtlasLabel*>(&node)) return "AtlasLabel";
  if (dynamic_cast<const ProgressBar*>(&node)) return "ProgressBar";
  if (dynamic_cast<const Sprite*>(&node)) return "Sprite";
  if (dynamic_cast<const ScrollView*>(&node)) return "ScrollView";
  if (dynamic_cast<const Menu*>(&node)) return "Menu";
  if (dynamic_cast<const Scene*>(&node)) return "Scene";
  if (dynamic_cast<const Layer*>(&node)) return "Layer";
  return "Node";
}

// One flag is enough for nested values: fresh_ is set after an opening bracket or a key's colon
// and cleared by whatever is written next. For {"a":1,"b":[2,3]} the commas come before "b" and
// before 3, since "a", 1, the bracket and 2 each find fresh_ set. Nothing checks the nesting, so
// the caller must match every open with the right close and follow each key with one value.
class Writer {
 public:
  std::string out;

  // Every value (and every key) goes through comma(): a comma unless it is the first in its
  // object or array, or the value of the key just written.
  void key(const char* k) {
    string(k);
    out += ':';
    fresh_ = true;
  }
  void string(const std::string& s) {
    comma();
    out += '"';
    // Read as unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fall into the
    // control character branch below.
    for (unsigned char c : s) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
          } else {
            out += static_cast<char>(c);  // UTF-8 passes through as it is
          }
      }
    }
    out += '"';
  }
  void number(double v) {
    comma();
    // Only not-a-number differs from itself; the two range tests catch the infinities.
    if (!(v == v) || v > 1e300 || v < -1e300) {
      out += "null";  // JSON has no NaN or infinity
      return;
    }
    out += shortestFloatText(static_cast<float>(v));
  }
  void integer(int64_t v) {
    comma();
    out += std::to_string(v);
  }
  void boolean(bool v) {
    comma();
    out += v ? "true" : "false";
  }
  void null() {
    comma();
    out += "null";
  }
  void open(char c) {
    comma();
    out += c;
    fresh_ = true;
  }
  void close(char c) {
    out += c;
    // Needed after an empty array or object, where fresh_ is still set: without it the next
    // sibling would get no comma.
    fresh_ = false;
  }
  void pair(Vec2 v) {
    open('[');
    number(v.x);
    number(v.y);
    close(']');
  }

 private:
  void comma() {
    if (!fresh_) out += ',';
    fresh_ = false;
  }
  bool fresh_ = true;
};

void writePictureAndText(Writer& w, Node& node) {
  if (auto* s = dynamic_cast<Sprite*>(&node)) {
    w.key("picture");
    // A sprite without a picture path falls back to the source path of its texture, if it has one.
    w.string(s->picturePath().empty() && s->texture() ? s->texture()->sourcePath() : s->picturePath());
  } else if (auto* item = dynamic_cast<ImageMenuItem*>(&node)) {
    w.key("picture");
    w.string(item->normalImage() ? item->normalImage()->picturePath() : std::string());
  } else if (auto* bar = dynamic_cast<ProgressBar*>(&node)) {
    w.key("picture");
    w.string(bar->sprite() ? bar->sprite()->picturePath() : std::string());
    w.key("percentage");
    w.number(bar->percentage());
  } else if (auto* atlas = dynamic_cast<AtlasLabel*>(&node)) {
    w.key("picture");
    w.string(atlas->stripPath());
    w.key("text");
    w.string(atlas->string());
  } else if (auto* label = dynamic_cast<Label*>(&node)) {
    w.key("text");
    w.string(label->string());
    w.key("fontSize");
    w.integer(label->fontSize());
  }
  // Kept apart from the chain above, so an ImageMenuItem writes its picture there and its enabled
  // and selected flags here.
  if (auto* item = dynamic_cast<MenuItem*>(&node)) {
    w.key("enabled");
    w.boolean(item->isEnabled());
    w.key("selected");
    w.boolean(item->isSelected());
  }
  if (auto* scroll = dynamic_cast<ScrollView*>(&node)) {
    w.key("contentOffset");
    w.pair(scroll->contentOffset());
  }
}

void writeNode(Writer& w, Node& node, const Affine& parentWorld, bool parentShown) {
  Affine world = parentWorld * node.nodeToParentTransform();
  // A visible child of a hidden parent is written with visible true and shown false, and so is
  // everything visible below it.
  bool shown = parentShown && node.isVisible();
  w.open('{');
  w.key("kind");
  w.string(className(node));
  w.key("base");
  w.string(engineBase(node));
  w.key("name");
  w.string(node.name());
  // The tag key is left out for an untagged node, so a reader must not expect it.
  if (node.tag() != Node::kNoTag) {
    w.key("tag");
    w.integer(node.tag());
  }
  writePictureAndText(w, node);
  w.key("position");
  w.pair(node.position());
  w.key("anchor");
  w.pair(node.anchorPoint());
  w.key("size");
  w.pair(Vec2(node.contentSize().width, node.contentSize().height));
  w.key("scale");
  w.pair(Vec2(node.scaleX(), node.scaleY()));
  w.key("rotation");
  w.number(node.rotation());
  // The content rectangle taken through the world transform, written as x, y, width, height. A
  // 100x50 node turned by 90 degrees at scale 1 gives a box 50 wide and 100 high.
  Rect box = world.applyRect(Rect(0, 0, node.contentSize().width, node.contentSize().height));
  w.key("worldBox");
  w.open('[');
  for (float v : {box.origin.x, box.origin.y, box.size.width, box.size.height}) {
    w.number(v);
  }
  w.close(']');
  w.key("z");
  w.integer(node.localZOrder());
  w.key("visible");
  w.boolean(node.isVisible());
  w.key("shown");
  w.boolean(shown);
  w.key("opacity");
  w.integer(node.opacity());
  w.key("displayedOpacity");
  w.integer(node.displayedOpacity());
  Color3B c = node.color();
  Color3B shownColor = node.displayedColor();
  for (auto [name, col] : {std::pair{"color", c}, std::pair{"displayedColor", shownColor}}) {
    w.key(name);
    w.open('[');
    for (int v : {col.r, col.g, col.b}) {
      w.integer(v);
    }
    w.close(']');
  }
  w.key("children");
  w.open('[');
  // Sorted before the loop, as sorting the list while walking it would upset the iteration.
  node.sortChildren();  // drawing order
  for (Node* child : node.children()) writeNode(w, *child, world, shown);
  w.close(']');
  w.close('}');
}

}  // namespace

std::string SceneDump::toJson(Node* root, int64_t frame) {
  Writer w;
  w.open('{');
  if (frame >= 0) {
    w.key("frame");
    w.integer(frame);
  }
  auto& runner = ke::context().runner();
  w.key("visibleOrigin");
  w.pair(runner.visibleOrigin());
  w.key("visibleSize");
  w.pair(Vec2(runner.visibleSize().width, runner.visibleSize().height));
  w.key("root");
  if (root) {
    // The walk multiplies in the root's own transform, so only what lies above it is passed; a
    // root without a parent starts from identity and counts as shown.
    Affine above = root->parent() ? root->parent()->nodeToWorldTransform() : Affine::identity();
    bool shown = root->parent() ? root->parent()->isVisibleInTree() : true;
    writeNode(w, *root, above, shown);
  } else {
    w.null();
  }
  w.close('}');
  w.out += '\n';
  // A member is not moved out by a plain return, so the move saves copying the whole text.
  return std::move(w.out);
}

bool SceneDump::writeFile(Node* root, const std::string& path, int64_t frame) {
  std::error_code ec;
  std::filesystem::path p(path);
  // A bare file name has no folder to make. The error code is not looked at: if the folder is
  // missing, opening the file fails and the check below reports it.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::string text = toJson(root, frame);
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
  // Closing flushes the buffered text, so the test that follows also sees errors that only appear
  // on the final write.
  f.close();
  if (!f) {
    log("SceneDump: cannot write %s", path.c_str());
    return false;
  }
  return true;
}

bool SceneDump::writeRunningScene(const std::string& dir, int64_t frame) {
  // Folder "out" and frame 120 give out/scene_120.json; a second dump of the same frame replaces
  // the first.
  std::string path = (std::filesystem::path(dir) / ("scene_" + std::to_string(frame) + ".json")).string();
  if (!writeFile(ke::context().runner().runningScene(), path, frame)) return false;
  log("SceneDump: wrote %s", path.c_str());
  return true;
}

}  // namespace ke
