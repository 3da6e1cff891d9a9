// The tests that neither draw text nor read pictures: their engines keep the null twins, and the
// executable links no SDL.
#include "TestBackend.h"

namespace kst {

void wireTestBackend(ke::Engine& /*engine*/) {}

}  // namespace kst
