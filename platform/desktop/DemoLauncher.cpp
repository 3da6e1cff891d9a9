// --demo: the engine demo scene in the window (pictures drawn in code, no game resources needed).
#include "DemoScene.h"
#include "ShellCore.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/scene/Scene.h"

namespace {

const bool registered = platform::registerLauncher(
    {"demo", "--demo            the engine demo instead of the game", [](const platform::ShellOptions&) {
       ke::Scene* scene = demo::createDemoScene(ke::context().files().writableDir() + "/demo");
       if (!scene) return false;
       ke::context().runner().runFirstScene(scene);
       return true;
     }});

}  // namespace
