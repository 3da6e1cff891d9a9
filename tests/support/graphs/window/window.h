// A file of a library that is not a backend, talking to SDL itself (system-include.cmake).
#include <SDL.h>
