// The system's preferred locales through SDL, the same call on the desktop and in the browser.
#include <SDL.h>

#include "platform/host/Host.h"

namespace Host {

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    for (const SDL_Locale* l = list; l->language; ++l)
        out.push_back(std::string(l->language) + (l->country ? "_" + std::string(l->country) : ""));
    SDL_free(list);
    return out;
}

}  // namespace Host
