#include "ui/MovieAdsDialog.h"

#include <new>

MovieAdsDialog* MovieAdsDialog::create(GameScene* gameScene) {
  auto* dialog = new (std::nothrow) MovieAdsDialog();
  if (!dialog) return nullptr;
  if (!dialog->init() || !dialog->setup(gameScene)) {
    dialog->release();
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

bool MovieAdsDialog::setup(GameScene* scene) {
  gameScene = scene;
  setVisible(false);
  return true;
}

void MovieAdsDialog::show() { setVisible(true); }
void MovieAdsDialog::hide() { setVisible(false); }
void MovieAdsDialog::update() {}
