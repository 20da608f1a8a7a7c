// PNG writing with SDL_image, from a surface that borrows the pixmap's pixels.
#include "platform/render/PngFile.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

// Wraps the pixmap in a temporary surface and encodes that to disk. `error` is written only on
// failure, so a caller may test it instead of the result; the browser build always refuses.
bool WritePng(const Pixmap& p, const std::string& path, std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)p, (void)path;
    error = "the browser build writes no PNG files; capture the page instead";
    return false;
#else
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(p.pixels.data()), p.width, p.height, 32,
                                                        p.width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!s) {
        error = std::string("no memory for the picture: ") + SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = std::string("cannot write it: ") + IMG_GetError();
    // Frees the surface alone; the borrowed pixels stay with the pixmap.
    SDL_FreeSurface(s);
    return ok;
#endif
}
