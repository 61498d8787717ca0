/*
 * Starts the real game for a script and works it through the running game screen. start() sets up
 * either the whole app or the game screen by itself, and has to come first, since it also connects
 * the host calls to host_. After that runGameCommand() turns a drag into touches and frames on the
 * runner and puts board and tray commands straight into the scene, while writeGameMembers() reads
 * the same scene back as JSON. No pointer to the scene is kept: it is looked up through the
 * director each time, so a change of scene between two commands is noticed.
 */
#include "apps/headless/game_screen_driver.h"

#include <chrono>

#include "board/finger.h"
#include "board/label_text.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/host/host_call_routine.h"
#include "engine/input/input_feed.h"
#include "engine/scene/director.h"
#include "engine/scene/find_node.h"
#include "pieces/block.h"
#include "pieces/shape_table.h"
#include "pieces/u_block.h"
#include "platform/net_log_tool.h"
#include "shell/game_app.h"
#include "shell/game_scene.h"
#include "shell/loading_scene.h"

namespace runner {

namespace {

// The runner's window: the design itself, unless a run asks for another.
constexpr eng::Size DESIGN_FRAME_SIZE{984, 1688};
constexpr const char* SEARCH_PATHS[] = {"res", "res/csb", "res/csb/widget"};
// The loading steps that fill the caches; step 8 would make the game screen.
constexpr int LAST_RESOURCE_STEP = 6;
// Each move is followed by one frame, so a drag takes 11 frames with the press, or 32 in rotate
// mode.
constexpr int DRAG_MOVES = 10;
// In rotate mode a held piece lifts after 0.3 s; the drag waits a little longer.
constexpr int ROTATE_LIFT_FRAMES = 21;

std::int64_t secondsSinceEpoch() {
    using namespace std::chrono;
    return std::int64_t(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

void writePoint(JsonWriter& out, eng::Vec2 point) {
    out.StartArray();
    out.Double(point.x);
    out.Double(point.y);
    out.EndArray();
}

void writeLabel(JsonWriter& out, const char* member, eng::Node* label) {
    out.Key(member);
    if (!label) {
        out.Null();
        return;
    }
    const std::string text = labelText(label);
    out.String(text.c_str(), rapidjson::SizeType(text.size()));
}

// Null while the popup does not exist; otherwise whether it is on screen and visible.
void writePopup(JsonWriter& out, std::string_view member, const eng::Node* popup) {
    // A string_view need not end in a zero byte, so the length has to be passed with it.
    out.Key(member.data(), rapidjson::SizeType(member.size()));
    if (!popup) {
        out.Null();
        return;
    }
    // A popup that is built but hidden or off the screen gives false, which a reader can tell from
    // the null of one that does not exist.
    out.Bool(popup->isRunning() && popup->isVisible());
}

}  // namespace

GameScreenDriver::GameScreenDriver() : host_(eng::DesktopHostSettings{}) {}

GameScreenDriver::~GameScreenDriver() {
    // Only a start in loading mode sets the window handler, and app_ exists only then. The handler
    // captures this and uses app_, so it must be gone before the members are destroyed.
    if (app_) {
        eng::InputFeed::shared().setWindowHandler(nullptr);
    }
    // The routine points into host_, so it is withdrawn while host_ still exists.
    eng::setHostCallRoutine(nullptr);
}

bool GameScreenDriver::start(const RunnerOptions& options) {
    // Set before any game code runs, so that host calls made during start-up already reach host_.
    eng::setHostCallRoutine(&host_.table());
    if (options.statsBase) {
        NetLogTool::setStatsBase(*options.statsBase);
    }
    NetLogTool::setWallClock(secondsSinceEpoch);

    eng::Director& director = eng::Director::shared();
    const eng::Size frameSize = options.frameSize.value_or(DESIGN_FRAME_SIZE);
    // The frame size comes first because the design resolution is fitted to it further on.
    director.view().setFrameSize(frameSize);
    if (options.start == StartMode::LOADING) {
        app_ = std::make_unique<GameApp>();
        // A replay's background and foreground reach the app as a window's would.
        eng::InputFeed::shared().setWindowHandler([this](eng::WindowEvent event) {
            // Other window events are ignored here.
            if (event == eng::WINDOW_EVENT_BACKGROUND) {
                app_->applicationDidEnterBackground();
            } else if (event == eng::WINDOW_EVENT_FOREGROUND) {
                app_->applicationWillEnterForeground();
            }
        });
        return app_->applicationDidFinishLaunching();
    }

    // The game screen alone, set up as the app and the loading scene would leave the engine.
    director.setAnimationInterval(GameApp::FRAME_INTERVAL);
    const eng::Size design = GameApp::DESIGN_RESOLUTION;
    // Compares the two height-to-width ratios by cross-multiplying, which needs no division. With
    // a design of 984 by 1688, a frame of 1000 by 2000 gives 1968000 against 1688000, so it is
    // taller and the width is fixed. Equal ratios are not taller and fix the height.
    const bool taller =
        double(frameSize.height) * design.width > double(frameSize.width) * design.height;
    director.view().setDesignResolution(
        design, taller ? eng::RESOLUTION_POLICY_FIXED_WIDTH : eng::RESOLUTION_POLICY_FIXED_HEIGHT);
    for (const char* path : SEARCH_PATHS) {
        eng::FileUtils::shared().addSearchPath(path);
    }
    // The loader only runs its steps and is not pushed, so it never becomes the running scene
    // here. If it cannot be made, the game screen is still tried.
    if (LoadingScene* loader = LoadingScene::create()) {
        for (int step = 1; step <= LAST_RESOURCE_STEP; ++step) {
            loader->runStep(step);
        }
    }
    GameScene* game = GameScene::getInstance();
    if (!game) {
        return false;
    }
    // This leaves no loading scene beneath the game, which is how writeGameMembers() knows that
    // there was no consent to report.
    director.pushScene(game);
    return true;
}

GameScene* GameScreenDriver::shownGame() {
    // The cast gives null both for another kind of scene and for no scene at all.
    return dynamic_cast<GameScene*>(eng::Director::shared().runningScene());
}

std::string GameScreenDriver::sceneName() const {
    eng::Scene* running = eng::Director::shared().runningScene();
    if (dynamic_cast<GameScene*>(running)) {
        return "game";
    }
    if (dynamic_cast<LoadingScene*>(running)) {
        return "loading";
    }
    return "";
}

bool GameScreenDriver::runGameCommand(const Command& command, RunnerControls& runner,
                                      std::string& error) {
    // Checked before the kind of command, so with another scene in front even a command that is
    // not the game's gets this error.
    GameScene* game = shownGame();
    if (!game) {
        error = "the game screen is not showing";
        return false;
    }
    switch (command.kind) {
        case CommandKind::DRAG:
            return drag(*game, command, runner, error);
        case CommandKind::BOARD:
            return fillBoard(*game, command, error);
        case CommandKind::TRAY:
            return fillTraySlot(*game, command, error);
        default:
            error = "not a game command";
            return false;
    }
}

bool GameScreenDriver::drag(GameScene& game, const Command& command, RunnerControls& runner,
                            std::string& error) {
    // The slot is checked before the tray is asked for its piece.
    if (command.slot < 0 || command.slot >= GameScene::TRAY_SLOTS) {
        error = "there is no tray slot " + std::to_string(command.slot);
        return false;
    }
    Block* piece = game.tray().piece(command.slot);
    if (!piece) {
        error = "tray slot " + std::to_string(command.slot) + " is empty";
        return false;
    }
    // A cell off the board lies where the board's own pitch would put it.
    const eng::Vec2 cellCentre =
        game.board().centre(0, 0) + eng::Vec2(float(command.column * game.board().cellSize()),
                                              -float(command.row * game.board().cellSize()));
    // Columns grow to the right and rows downwards, while y grows upwards, hence the minus on the
    // row above. With cells of 100, row 2 and column 3 lie at (+300, -200) from the centre of cell
    // (0, 0).
    const eng::Vec2 start = piece->worldPosition();
    // The finger stops below the cell, because the held piece is carried LIFT_HEIGHT above it.
    const eng::Vec2 end = cellCentre - eng::Vec2(0, Finger::LIFT_HEIGHT);
    runner.touch(TouchPhase::BEGAN, start);
    runner.advance(1);
    // Asked after the press has had its frame; the extra wait comes before the first move, so that
    // the piece has lifted by then.
    if (game.rotateMode().active()) {
        runner.advance(ROTATE_LIFT_FRAMES);
    }
    for (int move = 1; move <= DRAG_MOVES; ++move) {
        // The cast to float keeps the fraction: from x 100 to x 300 the moves go to 120, 140 and
        // so on, the tenth reaching 300.
        runner.touch(TouchPhase::MOVED, start + (end - start) * (float(move) / DRAG_MOVES));
        runner.advance(1);
    }
    // With hold the finger stays down, and later touch commands of the script can move or release
    // it. Without it no frame follows the release, so the script has to wait to see what the drop
    // leads to. The true returned means that the touches were made, not that the piece landed.
    if (!command.hold) {
        runner.touch(TouchPhase::ENDED, end);
    }
    return true;
}

bool GameScreenDriver::fillBoard(GameScene& game, const Command& command, std::string& error) {
    // Emptied first, so the result does not depend on what was there. A cell that fails later
    // leaves the ones before it in place.
    game.clearBoard();
    for (int r = 0; r < game.board().size(); ++r) {
        for (int c = 0; c < game.board().size(); ++c) {
            // A digit is the colour number: '3' gives 3, and '0' leaves the cell empty.
            // command.board must hold a character for every cell of the board.
            const int colorNumber = command.board[std::size_t(r)][std::size_t(c)] - '0';
            if (colorNumber > 0 && !game.placeRestoredCell(colorNumber, r, c)) {
                error = "cannot place a cell at row " + std::to_string(r) + ", column " +
                        std::to_string(c);
                return false;
            }
        }
    }
    return true;
}

bool GameScreenDriver::fillTraySlot(GameScene& game, const Command& command, std::string& error) {
    if (command.slot < 0 || command.slot >= GameScene::TRAY_SLOTS) {
        error = "there is no tray slot " + std::to_string(command.slot);
        return false;
    }
    // Shape -1 stands for emptying the slot; shapes of the table run from 0 to SHAPE_COUNT - 1.
    if (command.shape < -1 || command.shape >= shapes::SHAPE_COUNT) {
        error = "shape " + std::to_string(command.shape) + " is not in the shape table";
        return false;
    }
    if (command.colour > 6) {
        error = "colour " + std::to_string(command.colour) + " is not a colour number";
        return false;
    }
    if (command.shape < 0) {
        game.clearTraySlot(command.slot);
    } else {
        game.flushPreblock(command.slot, command.shape, command.colour);
    }
    return true;
}

void GameScreenDriver::writeGameMembers(JsonWriter& out) const {
    GameScene* game = shownGame();
    if (!game) {
        // The same members in the same order as in the other branch, so that the dump keeps its
        // shape in every scene. A member added to one branch has to be added to both.
        for (const char* member : {"state", "score", "highScore", "combo", "coins", "rotateMode",
                                   "inputLocked", "board", "tray", "boardCenter"}) {
            out.Key(member);
            out.Null();
        }
    } else {
        out.Key("state");
        out.Int(game->round().state());
        out.Key("score");
        out.Int(game->scoring().score());
        out.Key("highScore");
        out.Int(game->scoring().highScore());
        out.Key("combo");
        out.Int(game->scoring().comboCount());
        out.Key("coins");
        out.Int(game->coins().balance());
        out.Key("rotateMode");
        out.Bool(game->rotateMode().active());
        out.Key("inputLocked");
        out.Bool(game->round().inputLocked());
        out.Key("board");
        out.StartArray();
        for (int r = 0; r < game->board().size(); ++r) {
            // Starts as a row of empty cells, and only the occupied ones are overwritten. One
            // character holds the colour, so the number has to stay below 10; fillBoard() reads
            // cells in this same form.
            std::string row(std::size_t(game->board().size()), '0');
            for (int c = 0; c < game->board().size(); ++c) {
                if (const UBlock* cell = game->board().cell(r, c)) {
                    row[std::size_t(c)] = char('0' + cell->getColor());
                }
            }
            out.String(row.c_str(), rapidjson::SizeType(row.size()));
        }
        out.EndArray();
        out.Key("tray");
        out.StartArray();
        for (const Block* piece : game->tray().pieces()) {
            // An empty slot still takes its place in the array, so the index of an entry stays its
            // slot number.
            if (!piece) {
                out.Null();
                continue;
            }
            out.StartObject();
            out.Key("shape");
            out.Int(piece->getShapeId());
            out.Key("color");
            out.Int(piece->getBlockColor());
            out.Key("gray");
            out.Bool(piece->getGray());
            const eng::Vec2 at = piece->worldPosition();
            out.Key("x");
            out.Double(at.x);
            out.Key("y");
            out.Double(at.y);
            out.EndObject();
        }
        out.EndArray();
        out.Key("boardCenter");
        if (game->layout().boardCenter()) {
            writePoint(out, game->layout().boardCenter()->worldPosition());
        } else {
            out.Null();
        }
    }

    // Popups the game has not built are null.
    out.Key("popups");
    out.StartObject();
    out.Key("consent");
    const eng::Director& director = eng::Director::shared();
    auto* loading = dynamic_cast<LoadingScene*>(director.runningScene());
    // The game screen goes on top of the loading scene, which stays beneath it; one that runs
    // alone never had a consent to give.
    if (game && director.sceneStackSize() > 1) {
        // The consent lies behind the player by now, so the answer is false rather than null.
        out.Bool(false);
    } else if (loading && loading->consentPopup) {
        out.Bool(loading->consentPopup->isVisible());
    } else {
        out.Null();
    }
    // Also called with a null game, when another scene is running.
    for (const ScreenPopup& popup : GameScene::popupsOf(game)) {
        writePopup(out, popup.name, popup.node);
    }
    out.EndObject();

    out.Key("labels");
    if (!game) {
        out.Null();
        return;
    }
    out.StartObject();
    writeLabel(out, "score", game->scoreTicker().scoreLabel());
    writeLabel(out, "best", game->scoreTicker().bestLabel());
    // A layout without this node gives null, which writeLabel() writes as such.
    writeLabel(out, "coins", eng::findNode(game->layout().root(), "lb_ro"));
    out.EndObject();
}

}  // namespace runner
