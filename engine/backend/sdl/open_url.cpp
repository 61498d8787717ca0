/*
 * SDL passes the address to the system, and a non-zero result becomes a logged false.
 */
#include "engine/backend/sdl/open_url.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace eng {

bool openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        logf("desktop: cannot open '%s': %s", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
