#pragma once
// What only the SDL window backend has, for tests and benchmarks that reach under the set
// of WindowBackend.h. Engine and game code never include this.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/WindowBackend.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

// The window and renderer of an SDL backend; nullptr for any other backend or before Open.
// The renderer is handed over with every draw made so far sent to it.
SDL_Window* SdlWindowOf(WindowBackend& backend);
SDL_Renderer* SdlRendererOf(WindowBackend& backend);
// Batching on (the default): draws in a row with one texture go to SDL as one geometry call.
// Off: each quad is one SDL copy, as a reference to compare pixels against. The software
// renderer always draws quad by quad.
void SetSdlBatching(WindowBackend& backend, bool on);
// The low-resolution layer for soft pictures on (the default), or off: they are drawn at full
// resolution, as a reference to compare against.
void SetSdlLowResLayer(WindowBackend& backend, bool on);
// Where the software renderer draws: by default SDL's window surface, which has the window's
// size in points (a quarter or a ninth of a high-density screen's pixels). With a presenter,
// set before Open, it draws into a frame of the window's full size in pixels instead, and
// Present hands that frame to the presenter (the page's canvas, which SDL cannot reach without
// WebGL) with the parts of it to show: the whole frame, or those SetSdlPresentedParts named.
// Bytes R, G, B, A per pixel, opaque inside the parts; rows `pitch` bytes apart.
using SoftwareFramePresenter =
    std::function<void(const uint8_t* rgba, int width, int height, int pitch, const std::vector<ClipRect>& parts)>;
void SetSdlSoftwareFrame(WindowBackend& backend, SoftwareFramePresenter present);
// The next Present of the software frame hands on only these parts (the rest of the frame is
// as presented before); none: nothing changed. Later Presents hand on the whole frame again.
void SetSdlPresentedParts(WindowBackend& backend, std::vector<ClipRect> parts);
// Fills a part of the software frame with one colour, opaque, in the order of the draws.
void ClearSdlFramePart(WindowBackend& backend, Color color, const ClipRect& part);

// Turns one SDL event into Input's injected events: mouse and the first finger are the one
// pointer, Escape and AC Back the back key. PollEvents calls it for every event.
void FeedSdlEvent(const SDL_Event& e);
