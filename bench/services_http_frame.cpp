// Does a slow HTTP request cost the main thread anything? Frames of a scene of a few hundred
// nodes are timed with no request under way, then while a request waits on a server that is slow
// to answer (a local one on 127.0.0.1), interleaved in blocks so both see the same machine load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "LocalHttpServer.h"
#include "engine/app/SceneRunner.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/sdl2/SdlBackend.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/context/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/HttpClient.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A rotated, tinted square: what most of a game frame is made of.
class Quad : public ke::Node {
 public:
  void draw(ke::Renderer& renderer, const ke::Affine& world, const ke::DrawTint&) override {
    ke::QuadDraw q;
    q.size = contentSize();
    q.transform = world;
    q.color = {200, 120, 40, 255};
    renderer.drawQuad(q);
  }
};

double frameMicros() {
  auto t0 = Clock::now();
  ke::context().runner().frame(1.0f / 60.0f);
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

}  // namespace

int main() {
  ke::Engine engine;              // every service, made here and gone at the end of main
  ke::installSdlBackend(engine);  // pictures and text through SDL
  auto& runner = ke::context().runner();
  // Drawn for real, with the software renderer on an off-screen surface of the design size.
  if (auto sdl = ke::SdlRenderer::createOffscreen(640, 960)) runner.setRenderer(std::move(sdl));
  runner.setViewSize({640, 960});
  ke::Scene* scene = ke::Scene::create();
  for (int i = 0; i < 400; ++i) {
    ke::Node* n = ke::createNode<Quad>();
    n->setPosition(static_cast<float>(i % 640), static_cast<float>(i * 2 % 960));
    n->setContentSize({32, 32});
    n->setRotation(static_cast<float>(i));
    scene->addChild(n, i % 7);
  }
  runner.runFirstScene(scene);

  kst::LocalHttpServer server;
  ke::HttpClient client;
  std::vector<double> idle, busy;
  int answers = 0;
  for (int block = 0; block < 20; ++block) {
    for (int f = 0; f < 60; ++f) idle.push_back(frameMicros());
    ke::HttpRequest slow;
    slow.url = server.url("/slow");
    slow.totalTimeoutMs = 60000;
    client.send(slow, [&](const ke::HttpResponse&) { ++answers; });
    for (int f = 0; f < 60; ++f) busy.push_back(frameMicros());
  }
  double a = median(idle), b = median(busy);
  std::printf("frame, no request under way      median %7.1f us\n", a);
  std::printf("frame, slow requests under way   median %7.1f us   (%.2fx of the first; %zu in flight)\n", b,
              a > 0 ? b / a : 0.0, client.inFlight());
  runner.reset();
  return answers >= 0 ? 0 : 1;
}
