#include "shell/game_screen_pictures.h"

#include "engine/assets/texture_cache.h"
#include "engine/assets/texture_preparation.h"

namespace game_screen_pictures {

namespace {

// The sprite sheets' images, the popups' panels and the bitmap fonts' pages that the game
// screen's layouts, popups, cells and effects draw. The loading screen's own pictures are left
// out: nothing shows them again once the game screen runs.
constexpr const char* PICTURES[] = {
    "res/csb/popup.png",
    "res/csb/main.png",
    "res/csb/cube.png",
    "res/csb/cube_2.png",
    "res/csb/fx.png",
    "res/csb/item.png",
    "res/csb/BG9/9pat_pan_bg.png",
    "res/csb/BG9/9pat_pan_txtbox.png",
    "res/csb/BG9/cover_col.png",
    "res/csb/BG9/col_0.png",
    "res/csb/BG9/tut_1.png",
    "res/csb/BG9/tut_2.png",
    "res/csb/BG9/tut_3.png",
    "res/fonts/score.png",
    "res/fonts/best.png",
    "res/fonts/result.png",
};

}  // namespace

void prepareLoaded() {
    for (const char* path : PICTURES) {
        if (eng::Texture* texture = eng::TextureCache::shared().find(path)) {
            eng::prepareTexture(*texture);
        }
    }
}

void prepareAll() {
    for (const char* path : PICTURES) {
        if (eng::Texture* texture = eng::TextureCache::shared().texture(path)) {
            eng::prepareTexture(*texture);
        }
    }
}

}  // namespace game_screen_pictures
