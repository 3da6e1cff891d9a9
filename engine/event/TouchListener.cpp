/*
 * Creates touch and back-key listeners as autoreleased objects; adding one to a node retains it.
 */
#include "engine/event/TouchListener.h"

#include "engine/event/BackKeyListener.h"

namespace ke {

TouchListener* TouchListener::create() { return makeAutoreleased<TouchListener>(); }

BackKeyListener* BackKeyListener::create() { return makeAutoreleased<BackKeyListener>(); }

}  // namespace ke
