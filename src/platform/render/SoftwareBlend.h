#pragma once
// The software frame's own pixel work: 1:1 copies blended as SDL's blitter blends them, and
// parts of the frame made opaque for the page. Four pixels at a time (SIMD where the target
// has it: SSE natively, simd128 in the browser build).
#include <SDL.h>

#include <cstdint>

// Blends w x h pixels of an RGBA8888 picture (rows `pitch` bytes apart), tinted by k, onto
// the XBGR8888 frame at (x, y), inside `clip`: the pixels SDL's blitter makes for a 1:1 copy,
// its rounding too. The pixels written are opaque (their fourth byte 255).
void BlendOnto(SDL_Surface* frame, SDL_Rect clip, const uint8_t* src, int pitch, int x, int y, int w, int h,
               SDL_Color k);

// Sets the fourth byte of the frame's pixels inside `part` to 255 (SDL's own drawing leaves it 0).
void MakeOpaque(SDL_Surface* frame, SDL_Rect part);
