// 10 000 running actions stepped one frame: the time per frame of the action manager, with a mix
// of the kinds the game runs (moves, sequences with calls, eased moves, endless loops).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/SceneRunner.h"
#include "engine/context/Engine.h"
#include "engine/scene/Scene.h"

int main() {
  ke::Engine engine;  // every service, made here and gone at the end of main
  constexpr int kActions = 10000;
  constexpr int kFrames = 600;
  auto& runner = ke::context().runner();
  ke::Scene* scene = ke::Scene::create();
  runner.runFirstScene(scene);
  long calls = 0;
  for (int i = 0; i < kActions; ++i) {
    ke::Node* n = ke::Node::create();
    scene->addChild(n);
    ke::Action* a = nullptr;
    switch (i % 4) {
      case 0:
        a = ke::MoveBy::create(1000.0f, {100, 0});
        break;
      case 1:
        a = ke::RepeatForever::create(
            ke::Sequence::create(ke::DelayTime::create(0.5f), ke::CallFunc::create([&calls] { ++calls; })));
        break;
      case 2:
        a = ke::EaseOut::create(ke::MoveBy::create(1000.0f, {0, 50}), 2.0f);
        break;
      default:
        a = ke::RepeatForever::create(
            ke::Sequence::create(ke::MoveBy::create(0.3f, {0, 20}), ke::MoveBy::create(0.3f, {0, -20})));
        break;
    }
    n->runAction(a);
  }
  ke::context().releasePool().drain();
  std::vector<double> times;
  for (int f = 0; f < kFrames; ++f) {
    auto t0 = std::chrono::steady_clock::now();
    runner.actions().step(1.0f / 60.0f);
    auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("running actions: %zu\n", runner.actions().size());
  std::printf("actions_step_ms_per_frame (median): %.4f\n", times[times.size() / 2]);
  std::printf("actions_step_ms_per_frame (p95): %.4f\n", times[times.size() * 95 / 100]);
  std::printf("callbacks fired: %ld\n", calls);
  runner.reset();
  return 0;
}
