// The yardstick of the idle window: a plain SDL program that opens a window of the given size and
// presents a cleared frame 60 times a second until it is killed, with the same renderer the game's
// window takes. bench/run-all measures its CPU, its memory and its time to the first frame beside
// the game's.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int w = argc > 2 ? std::atoi(argv[1]) : 640;
  const int h = argc > 2 ? std::atoi(argv[2]) : 960;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("raw", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool presented = false;
  for (;;) {
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        SDL_Quit();
        return 0;
      }
    }
    SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (!presented) {
      presented = true;  // the same line the game's window logs: run-all times the start by it
      std::fprintf(stderr, "raw: first frame presented\n");
    }
    const double spent = (SDL_GetPerformanceCounter() - start) / freq;
    if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000.0));
  }
}
