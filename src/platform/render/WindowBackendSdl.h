#pragma once
// What only the SDL window backend has, for tests and benchmarks that reach under the set
// of WindowBackend.h. Engine and game code never include this.
#include "platform/render/WindowBackend.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

// The window and renderer of an SDL backend; nullptr for any other backend or before Open.
SDL_Window* SdlWindowOf(WindowBackend& backend);
SDL_Renderer* SdlRendererOf(WindowBackend& backend);

// Turns one SDL event into Input's injected events: mouse and the first finger are the one
// pointer, Escape and AC Back the back key. PollEvents calls it for every event.
void FeedSdlEvent(const SDL_Event& e);
