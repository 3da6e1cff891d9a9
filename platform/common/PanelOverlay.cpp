/*
 * Turns the simulated platform's list of panels into boxes and labels under one node that travels
 * from scene to scene. Each frame, follow() moves the node into the running scene, updates the
 * countdown of the save notice, and calls rebuild() when the notice or the platform's revision
 * number has changed. A rebuild throws all children away and makes them anew from the list, so no
 * state may be kept in them. Dialogs with buttons are drawn as a card; the other panels share a
 * plain box with a title, a detail and buttons.
 */
#include "PanelOverlay.h"

#include <algorithm>

#include "SimulatedPlatform.h"
#include "engine/app/SceneRunner.h"
#include "engine/backend/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Label.h"

namespace platform {

namespace {

const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";

ke::Color4B fillFor(const Panel& p) {
  switch (p.kind) {
    case PanelKind::Banner:
      return {40, 90, 170, 235};
    case PanelKind::IconAds:
      return {60, 130, 110, 235};
    case PanelKind::WebViewAd:
      return {120, 70, 150, 225};
    case PanelKind::Interstitial:
      return {20, 20, 30, 235};
    case PanelKind::Dialog:
      return {30, 30, 40, 215};
    case PanelKind::WebView:
      return {235, 235, 235, 250};
    case PanelKind::RewardVideo:
      return {10, 10, 10, 245};
  }
  // Reached by a kind the switch does not list, which then still shows as a dark box.
  return {0, 0, 0, 200};
}

// A filled rectangle with a one-unit frame, its size the node's content size.
class PanelBox : public ke::Node {
 public:
  // An edge of alpha 0 draws no frame.
  static PanelBox* create(ke::Color4B fill, ke::Color4B edge = {255, 210, 60, 255}) {
    PanelBox* box = ke::createNode<PanelBox>();
    if (box) {
      box->fill_ = fill;
      box->edge_ = edge;
    }
    return box;
  }
  // The frame strips are drawn after the fill and lie inside the content size, so the box never
  // paints beyond its rectangle.
  void draw(ke::Renderer& renderer, const ke::Affine& world, const ke::DrawTint& tint) override {
    ke::Size s = contentSize();
    auto quad = [&](float x, float y, float w, float h, ke::Color4B c) {
      ke::QuadDraw q;
      q.size = ke::Size(w, h);
      q.transform = world * ke::Affine::translation(x, y);
      // Fades the box with its parents: an alpha of 235 under an opacity of 128 becomes 117. The
      // tint's opacity is the only part of it used.
      c.a = static_cast<uint8_t>(c.a * tint.opacity / 255);
      q.color = c;
      renderer.drawQuad(q);
    };
    quad(0, 0, s.width, s.height, fill_);
    if (edge_.a == 0) return;
    const ke::Color4B edge = edge_;
    quad(0, 0, s.width, 2, edge);
    quad(0, s.height - 2, s.width, 2, edge);
    quad(0, 0, 2, s.height, edge);
    quad(s.width - 2, 0, 2, s.height, edge);
  }

 private:
  ke::Color4B fill_;
  ke::Color4B edge_;
};

constexpr ke::Color4B kNoEdge{0, 0, 0, 0};

// With the anchor at 0,0 the rectangle's origin is the box's lower left corner. Boxes of one
// parent are stacked in the order they are added, which addDialogCard relies on for its dimming,
// shadow and card.
PanelBox* addBox(ke::Node* parent, const ke::Rect& r, ke::Color4B fill, ke::Color4B edge = kNoEdge) {
  PanelBox* box = PanelBox::create(fill, edge);
  if (!box) return nullptr;
  box->setAnchorPoint({0, 0});
  box->setPosition(r.origin);
  box->setContentSize(r.size);
  parent->addChild(box);
  return box;
}

// A dialog with buttons as the phone draws its native dialogs: the screen dimmed, a light card
// holding the title, the message and the buttons (the main one filled, a cancel one flat).
void addDialogCard(ke::Node* parent, const Panel& p) {
  addBox(parent, p.rect, {0, 0, 0, 150});
  const ke::Vec2 c(p.rect.midX(), p.rect.midY());
  // Offsets from the panel's centre, as the button rectangles are. The card starts at 540 x 300
  // and grows to keep 20 units around each button at the sides and below: a button reaching down
  // to -200 puts the bottom at -220 and makes the card 370 high. The top stays at 150, since the
  // texts hang from it.
  float left = -270, right = 270, bottom = -150, top = 150;
  for (const PanelButton& b : p.buttons) {
    left = std::min(left, b.rect.minX() - 20);
    right = std::max(right, b.rect.maxX() + 20);
    bottom = std::min(bottom, b.rect.minY() - 20);
  }
  const ke::Rect card(c.x + left, c.y + bottom, right - left, top - bottom);
  // The shadow goes in before the card, so only the part shifted 4 to the right and 6 down stays
  // visible.
  addBox(parent, ke::Rect(card.minX() + 4, card.minY() - 6, card.size.width, card.size.height),
         {0, 0, 0, 90});
  addBox(parent, card, {250, 250, 250, 255});
  addBox(parent, ke::Rect(card.minX(), card.maxY() - 6, card.size.width, 6), {0, 150, 136, 255});
  // Leaves 28 units on each side, the same 28 the texts are indented by; the narrowest card has
  // 484 for a line.
  const float room = card.size.width - 56;
  auto text = [&](const std::string& t, float size, ke::Color3B color, float y) {
    ke::Label* label = ke::Label::create(t, kFont, size);
    if (!label) return;
    label->setColor(color);
    // Anchored at its top left corner, a text keeps its left edge and its top when it is scaled
    // down.
    label->setAnchorPoint({0, 1});
    label->setPosition(card.minX() + 28, y);
    // A long line shrinks to the card's width rather than running past it.
    if (label->contentSize().width > room) label->setScale(room / label->contentSize().width);
    parent->addChild(label);
  };
  text(p.title, 34, {33, 33, 33}, card.maxY() - 30);
  text(p.detail, 24, {90, 90, 90}, card.maxY() - 96);
  for (const PanelButton& b : p.buttons) {
    const bool flat = b.action == PanelButton::Action::Close;
    // b.rect is relative to the panel's centre, while buttonRect gives the place in the parent's
    // coordinates that addBox needs.
    const ke::Rect r = p.buttonRect(b);
    addBox(parent, r, flat ? ke::Color4B{232, 232, 232, 255} : ke::Color4B{0, 150, 136, 255});
    if (ke::Label* label = ke::Label::create(b.label, kFont, 28)) {
      label->setColor(flat ? ke::Color3B{0, 121, 107} : ke::Color3B::white());
      label->setPosition(r.midX(), r.midY());
      if (label->contentSize().width > r.size.width - 16)
        label->setScale((r.size.width - 16) / label->contentSize().width);
      parent->addChild(label);
    }
  }
}

}  // namespace

namespace {
struct OverlayHolder {
  // Keeps the node alive while no scene holds it, between two scenes and after detach().
  ke::RefPtr<PanelOverlay> overlay;
};
}  // namespace

PanelOverlay& PanelOverlay::current() {
  auto& holder = ke::context().object<OverlayHolder>();
  if (!holder.overlay) holder.overlay = ke::createNode<PanelOverlay>();
  return *holder.overlay;
}

void PanelOverlay::follow() {
  ke::Scene* scene = ke::context().runner().runningScene();
  if (!scene) return;
  if (parent() != scene) {
    // The extra reference spans the move, so leaving the old parent cannot destroy the node before
    // the new scene holds it.
    retain();
    if (parent()) removeFromParent(false);
    scene->addChild(this, kZOrder);
    release();
  }
  // A save that does not work is told to the player: a banner at the top for a while after each
  // change (the folder is read-only, the disk is full, saving works again).
  std::string notice = ke::context().store().healthText();
  bool changed = false;
  // A new text starts the countdown at kNoticeFrames and an empty one ends it at once. An
  // unchanged text only counts down, so a lasting trouble is shown once and not over and over; the
  // step from 1 to 0 marks a change so that the banner is taken away.
  if (notice != notice_) {
    notice_ = notice;
    noticeFramesLeft_ = notice_.empty() ? 0 : kNoticeFrames;
    changed = true;
  } else if (noticeFramesLeft_ > 0 && --noticeFramesLeft_ == 0) {
    changed = true;
  }
  if (changed) shownNotice_ = noticeFramesLeft_ > 0 ? notice_ : "";
  // Rebuilding makes new labels for all panels, so it waits for a change instead of running each
  // frame.
  if (changed || SimulatedPlatform::current().revision() != shownRevision_) rebuild();
}

void PanelOverlay::detach() {
  if (parent()) removeFromParent(true);
  removeAllChildren();
  // No ordinary revision is expected to equal this largest value, so the next follow() rebuilds.
  // Clearing the notice likewise lets a trouble that still lasts be announced again.
  shownRevision_ = ~uint64_t{0};
  notice_.clear();
  shownNotice_.clear();
  noticeFramesLeft_ = 0;
}

void PanelOverlay::addCloseButton(const Panel& p) {
  PanelBox* button = PanelBox::create({200, 40, 40, 250});
  if (!button) return;
  button->setName("panelClose:" + p.id);
  button->setAnchorPoint({0, 0});
  button->setPosition(p.closeButton.origin);
  button->setContentSize(p.closeButton.size);
  // Added to the overlay, not to the panel's box, so closeButton is in the same coordinates as the
  // panel's rect. Z-order 1 keeps it above boxes added later.
  addChild(button, 1);
  if (ke::Label* label = ke::Label::create(p.closeLabel.empty() ? "Close" : p.closeLabel, kFont, 26)) {
    label->setColor(ke::Color3B::white());
    label->setPosition(p.closeButton.size.width * 0.5f, p.closeButton.size.height * 0.5f);
    button->addChild(label);
  }
}

void PanelOverlay::rebuild() {
  removeAllChildren();
  shownRevision_ = SimulatedPlatform::current().revision();
  auto panels = SimulatedPlatform::current().panels();
  // Taken before the save notice joins the list, so the count covers the platform's panels alone,
  // including those with an empty rect that are not drawn.
  panelCount_ = static_cast<int>(panels.size());
  if (!shownNotice_.empty()) {
    auto& runner = ke::context().runner();
    const ke::Vec2 origin = runner.visibleOrigin();
    const ke::Size size = runner.visibleSize();
    // The notice is added to the local copy of the list and goes through the same drawing code as
    // a panel; its kind is chosen for the dark fill. It is put last to lie over the other boxes,
    // as a strip 56 high whose top is 114 below the top of the visible area.
    Panel notice;
    notice.kind = PanelKind::Interstitial;
    notice.title = shownNotice_;
    notice.rect = ke::Rect(origin.x + 10, origin.y + size.height - 170, size.width - 20, 56);
    panels.push_back(notice);
  }
  for (const auto& p : panels) {
    if (p.rect.size.empty()) continue;
    // A dialog without buttons falls through to the plain box.
    if (p.kind == PanelKind::Dialog && !p.buttons.empty()) {
      addDialogCard(this, p);
      continue;
    }
    PanelBox* box = PanelBox::create(fillFor(p));
    if (!box) continue;
    box->setAnchorPoint({0, 0});
    box->setPosition(p.rect.origin);
    box->setContentSize(p.rect.size);
    addChild(box);
    bool dark = p.kind != PanelKind::WebView;
    ke::Color3B textColor = dark ? ke::Color3B::white() : ke::Color3B::black();
    // Three tenths of the panel's height, held between 14 and 40: a panel 100 high gets a title of
    // 30, one 20 high gets 14.
    float big = std::min(40.0f, std::max(14.0f, p.rect.size.height * 0.3f));
    float cx = p.rect.size.width * 0.5f, cy = p.rect.size.height * 0.5f;
    // A detail of several lines (a share's text) hangs below a title at the top of the panel.
    const bool lines = p.detail.find('\n') != std::string::npos;
    if (lines) big = std::min(big, 26.0f);
    // A title alone sits in the middle. With a one-line detail the two move apart by 0.55 of the
    // title's size, the title up and the detail down.
    const float titleY = lines ? p.rect.size.height - big : (p.detail.empty() ? cy : cy + big * 0.55f);
    if (ke::Label* title = ke::Label::create(p.title, kFont, big)) {
      title->setColor(textColor);
      title->setPosition(cx, titleY);
      // A long title shrinks to leave a tenth of the panel free on each side instead of running
      // from edge to edge.
      const float room = p.rect.size.width * 0.8f;
      if (title->contentSize().width > room && room > 0) title->setScale(room / title->contentSize().width);
      box->addChild(title);
    }
    if (!p.closeButton.size.empty()) addCloseButton(p);
    if (!p.detail.empty()) {
      const float size = lines ? 16.0f : std::max(12.0f, big * 0.55f);
      if (ke::Label* detail = ke::Label::create(p.detail, kFont, size, ke::TextAlign::Center)) {
        detail->setColor(textColor);
        if (lines) {
          // Anchored at the middle of its top edge, the text grows downwards from the title
          // however many lines it has.
          detail->setAnchorPoint({0.5f, 1});
          detail->setPosition(cx, titleY - big * 0.9f);
        } else {
          detail->setPosition(cx, cy - big * 0.55f);
        }
        box->addChild(detail);
      }
    }
    for (const PanelButton& b : p.buttons) {
      PanelBox* button = PanelBox::create({70, 110, 200, 255});
      if (!button) continue;
      button->setAnchorPoint({0, 0});
      // Button rectangles count from the panel's centre, and children of the box from its lower
      // left corner: in a panel 400 wide a button at x -80 lands at 120.
      button->setPosition(cx + b.rect.origin.x, cy + b.rect.origin.y);
      button->setContentSize(b.rect.size);
      box->addChild(button);
      if (ke::Label* label = ke::Label::create(b.label, kFont, 32)) {
        label->setPosition(b.rect.size.width / 2, b.rect.size.height / 2);
        button->addChild(label);
      }
    }
  }
}

}  // namespace platform
