#pragma once
// What a test executable's fresh engines are given besides the null twins: the SDL backend for
// the tests that draw text, read pictures or play sound (kestrune_test_dir(... SDL ...)), nothing
// for the others, which then link no SDL at all.
#include "engine/context/Engine.h"

namespace kst {

// Called for every new engine, before the test's fixture is set up.
void wireTestBackend(ke::Engine& engine);

}  // namespace kst
