// The saved round's file, any bytes, restored by a real game screen at the start of a round:
// the board holds exactly the cells the parser kept, each at its own row and column; the tray
// holds the kept shapes in their slots (or, with none kept, a new deal); the score stays within
// its cap; and the round then runs on through its game-over test and result popup. A file beyond
// the size limit restores nothing and is left as it is.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "shell/game_scene.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/files/file_utils.h"
#include "engine/scene/director.h"
#include "engine/store/key_value_store.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/temporary_data_directory.h"
#include "persistence/saved_round.h"
#include "persistence/saved_round_file.h"
#include "persistence/settings_keys.h"
#include "pieces/block.h"
#include "pieces/u_block.h"
#include "tests/board/scene_parts.h"

namespace {

using fuzz::require;

constexpr float FRAME = 1.0f / 60;

GameScene* scene = nullptr;

void runFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        eng::Director::shared().frame(dt);
    }
}

// What holds whatever the round has done: cells where the grid says, pieces in their slots, a
// score within its cap.
void checkRound() {
    for (int r = 0; r < Board::MAP_SIZE; ++r) {
        for (int c = 0; c < Board::MAP_SIZE; ++c) {
            if (const UBlock* cell = scene->board().cell(r, c)) {
                require(r < scene->board().size() && c < scene->board().size(),
                        "cells on the board");
                require(cell->row == r && cell->column == c, "a cell carries its own place");
            }
        }
    }
    for (int slot = 0; slot < GameScene::TRAY_SLOTS; ++slot) {
        if (const Block* piece = scene->tray().piece(slot)) {
            require(piece->trayIndex == slot, "a tray piece knows its slot");
        }
    }
    require(scene->scoring().score() >= 0 && scene->scoring().score() <= Scoring::SCORE_CAP,
            "score within its cap");
    require(scene->scoring().highScore() >= 0 && scene->scoring().highScore() <= Scoring::SCORE_CAP,
            "best score within its cap");
}

void checkRestored(const SavedRound& kept) {
    int cells = 0;
    for (int r = 0; r < scene->board().size(); ++r) {
        for (int c = 0; c < scene->board().size(); ++c) {
            cells += scene->board().cell(r, c) ? 1 : 0;
        }
    }
    require(cells == int(kept.boards.size()), "the board holds the kept cells only");
    for (const SavedCell& cell : kept.boards) {
        const UBlock* placed = scene->board().cell(cell.row, cell.column);
        require(placed && placed->getOriginColor() == cell.color, "each kept cell restored");
    }
    int pieces = 0;
    for (const Block* piece : scene->tray().pieces()) {
        pieces += piece ? 1 : 0;
    }
    if (kept.blocks.empty()) {
        require(pieces == GameScene::TRAY_SLOTS, "a restore without a tray deals a new one");
        return;
    }
    require(pieces == int(kept.blocks.size()), "the tray holds the kept pieces only");
    for (const SavedTrayPiece& piece : kept.blocks) {
        const Block* restored = scene->tray().piece(piece.slot);
        require(restored && restored->getShapeId() == piece.shape, "each kept piece restored");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogToStandardError(false);
    static fuzz::TemporaryDataDirectory data("tavolin-fuzz-game");
    eng::FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_DIR);
    for (const char* sheet :
         {"res/csb/cube.plist", "res/csb/fx.plist", "res/csb/cube_2.plist", "res/csb/main.plist"}) {
        eng::SpriteFrameCache::shared().addSpriteSheet(sheet);
    }
    eng::reseedRandom(1);
    eng::View& view = eng::Director::shared().view();
    view.setFrameSize(eng::Size(1080, 1920));
    view.setDesignResolution(eng::Size(984, 1688), eng::RESOLUTION_POLICY_FIXED_WIDTH);
    settings::write(settings::KEY_IS_TUTORIAL_FINISHED, true);
    scene = GameScene::create();
    require(scene != nullptr, "the game screen sets up");
    scene->retain();
    eng::Director::shared().runWithScene(scene);
    runFrames(1, FRAME);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ofstream(savedRoundPath(), std::ios::binary | std::ios::trunc)
        .write(text.data(), std::streamsize(text.size()));
    SavedRound kept;
    {
        eng::LogCapture quiet;
        kept = parseSavedRound(text, savedRoundPath());
    }

    // As a fresh start would, on the one screen kept for every input.
    SceneParts(*scene).round().setLoadSavedGame(true);
    scene->restart();
    if (text.size() > SAVED_ROUND_MAX_BYTES) {
        require(scene->round().loadSavedGame(), "a file beyond the limit is not restored");
        std::ifstream file(savedRoundPath(), std::ios::binary);
        require(std::string(std::istreambuf_iterator<char>(file), {}) == text,
                "a file beyond the limit is left as it is");
    } else {
        require(!scene->round().loadSavedGame(), "a file on disk is restored");
        checkRestored(kept);
    }
    checkRound();

    // The game-over test 0.26 s after the restore; when it ends the round, the result popup
    // 2 s later. Long frames keep each input quick: only the callbacks' order matters here.
    runFrames(2, 0.15f);
    checkRound();
    runFrames(2, 1.1f);
    checkRound();
    return 0;
}
