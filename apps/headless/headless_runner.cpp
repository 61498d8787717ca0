/*
 * Runs the game without a window, from a script or from recorded input. launch() prepares the
 * directories, the store, the random seed and the backends before it starts the game driver, since
 * start-up code already uses them. From then on frames, touches, keys and recorded inputs each end
 * in eventDone(), which collects the new sounds and requests and checks the invariants. run()
 * carries out the commands in order and stops at the first that fails or breaks an invariant.
 * dump() hands out what has gathered since the dump before it.
 */
#include "apps/headless/headless_runner.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "apps/headless/state_dump.h"
#include "engine/backend/curl/curl_transport.h"
#include "engine/backend/headless/recording_audio_player.h"
#include "engine/backend/software/software_renderer.h"
#include "engine/backend/software/ttf_text.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/files/file_utils.h"
#include "engine/files/temporary_directory.h"
#include "engine/input/input_feed.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/net/http_client.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/session/recorded_files.h"
#include "engine/session/recorded_input_delivery.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/text_input.h"

namespace runner {

// The single finger of the runner's touches.
constexpr int FINGER = 0;

// The engine is given the addresses of these objects, so they must stay where they are until the
// destructor has disconnected them.
struct HeadlessRunner::Backends {
    // The runner keeps the sounds since the last dump itself, within bounds.
    eng::RecordingAudioPlayer audio{false};
    eng::CurlTransport http;
    // Draws labels for shots; measuring keeps the headless estimate, so layouts stay as tested.
    std::optional<eng::TtfText> text;
};

HeadlessRunner::HeadlessRunner(RunnerOptions options, std::unique_ptr<GameDriver> game,
                               std::ostream& out)
    : options_(std::move(options)), game_(std::move(game)), out_(out) {
    // Added before launch(), so the lines logged during start-up reach the first dump. The sink
    // captures this, so the runner has to stay at one address until the destructor removes it.
    logSink_ =
        eng::addLogSink([this](std::string_view line) { logSinceDump_.add(std::string(line)); });
}

HeadlessRunner::~HeadlessRunner() {
    eng::Director::shared().end();
    // The director is driven directly, not through frame(), so this last pass is neither counted
    // nor checked. The game driver and the backends still exist while it runs.
    eng::Director::shared().frame(0);
    // Null when launch() failed before making them, in which case nothing was connected either.
    if (backends_) {
        // Reports still in flight (the launch's, in a short script) get a bounded grace.
        eng::HttpClient::shared().finishTransfers(eng::HttpClient::QUIT_GRACE);
        // Disconnected only after the transfers have finished, since they need the transport.
        eng::HttpClient::shared().setTransport(nullptr);
        eng::setAudioPlayer(nullptr);
    }
    // Removed last, so that lines logged while closing still find a living logSinceDump_.
    eng::removeLogSink(logSink_);
}

bool HeadlessRunner::start(std::string& error, bool drawsText) {
    if (!launch(error, drawsText)) {
        return false;
    }
    // The first frame enters the first scene, as a window's first frame would.
    advance(1);
    return true;
}

bool HeadlessRunner::launch(std::string& error, bool drawsText) {
    // Absolute, so that the game's files are found whatever the search paths hold.
    std::string dataDir =
        options_.dataDir.empty() ? "" : std::filesystem::absolute(options_.dataDir).string();
    // Without a directory of its own the run gets a fresh one, which the runner owns and keeps for
    // as long as it lives itself.
    if (dataDir.empty()) {
        temporaryDataDir_ = std::make_unique<eng::TemporaryDirectory>();
        if (temporaryDataDir_->path().empty()) {
            error = "cannot make a temporary data directory";
            return false;
        }
        dataDir = temporaryDataDir_->path();
    }
    auto& files = eng::FileUtils::shared();
    files.setWritableDirectory(dataDir);
    // A directory removed at exit need not outlast a power cut; a kill still finds whole files.
    files.setFlushesToDisk(!temporaryDataDir_);
    const char* resources = std::getenv("TAVOLIN_RESOURCES");
    // A variable that is set but empty counts as not set.
    files.setResourceRoot(resources && *resources ? resources : TAVOLIN_RESOURCE_DIR);
    // Needs the writable directory set above. startRefused_ tells a recording whose files could
    // not be put back from the other ways a launch can fail.
    if (options_.recordedStart && !eng::writeRecordedFiles(*options_.recordedStart, error)) {
        startRefused_ = true;
        return false;
    }

    auto& store = eng::KeyValueStore::shared();
    // Follows the recorded files, so that the store reads what they brought, and comes before the
    // settings, which would otherwise be lost to the reload.
    store.reload();
    for (const auto& [key, value] : options_.settings) {
        // std::get throws when the variant holds another type, so a third kind of value would need
        // a branch of its own.
        if (std::holds_alternative<bool>(value)) {
            store.setBool(key, std::get<bool>(value));
        } else {
            store.setInt(key, std::get<std::int32_t>(value));
        }
    }
    // Seeded before the game starts, so that the numbers drawn during start-up follow from the
    // seed too.
    if (options_.seed) {
        eng::reseedRandom(*options_.seed);
    }

    backends_ = std::make_unique<Backends>();
    if (drawsText) {
        backends_->text.emplace();
        backends_->text->install(false);
    }
    // Both are in place before the game starts, so its first sounds and requests are caught as
    // well.
    eng::setAudioPlayer(&backends_->audio);
    eng::HttpClient::shared().setTransport(&backends_->http);

    if (!game_->start(options_)) {
        error = "the game did not start";
        return false;
    }
    // Only now, because the driver sets the frame and design sizes while it starts. A frame 1968
    // wide that shows 984 units gives 2 pixels per unit.
    if (backends_->text) {
        const eng::View& view = eng::Director::shared().view();
        backends_->text->setPixelsPerUnit(view.frameSize().width / view.visibleSize().width);
    }
    return true;
}

void HeadlessRunner::advance(int frames) {
    // Asked again before each frame, so a run that halts midway leaves the remaining frames out.
    for (int i = 0; i < frames && !halted(); ++i) {
        frame(FRAME_TIME);
    }
}

void HeadlessRunner::frame(float dt) {
    if (halted()) {
        return;
    }
    // A frame of an app in the background (a replayed session's) runs nothing, and its time is
    // not game time.
    const bool animating = eng::Director::shared().isAnimating();
    eng::Director::shared().frame(dt);
    if (animating) {
        clock_ += dt;
    }
    // A frame in the background leaves the clock alone but still counts as an event.
    eventDone();
}

void HeadlessRunner::feed(const eng::RecordedInput& input) {
    if (halted()) {
        return;
    }
    eng::deliverRecordedInput(input);
    if (input.kind == eng::RecordedInput::TOUCH) {
        if (input.phase == eng::TOUCH_PHASE_BEGAN) {
            fingersDown_.insert(input.id);
        } else if (input.phase != eng::TOUCH_PHASE_MOVED) {
            // Whatever is neither a press nor a move lifts the finger, so a cancelled touch counts
            // as up, like an ended one.
            fingersDown_.erase(input.id);
        }
    }
    eventDone();
}

void HeadlessRunner::touch(TouchPhase phase, eng::Vec2 point) {
    if (halted()) {
        return;
    }
    // In each case the engine gets the touch before eventDone() runs, so the invariants are
    // checked against its effect and the new number of fingers.
    auto& touches = eng::TouchDispatcher::shared();
    switch (phase) {
        case TouchPhase::BEGAN:
            touches.touchBegan(FINGER, point);
            fingersDown_.insert(FINGER);
            break;
        case TouchPhase::MOVED:
            touches.touchMoved(FINGER, point);
            break;
        case TouchPhase::ENDED:
            touches.touchEnded(FINGER, point);
            fingersDown_.erase(FINGER);
            break;
        case TouchPhase::CANCELLED:
            touches.touchCancelled(FINGER, point);
            fingersDown_.erase(FINGER);
            break;
    }
    eventDone();
}

void HeadlessRunner::eventDone() {
    // An event that leaves the run halted is neither counted nor checked.
    if (halted()) {
        return;
    }
    ++lineEvents_;
    // Taken after every event, so that neither the player nor the client holds an unbounded list.
    soundsSinceDump_.add(backends_->audio.takePlayed());
    requestsSinceDump_.add(eng::HttpClient::shared().takeSentUrls());
    if (invariants_) {
        broken_ = invariants_->check(int(fingersDown_.size()));
    }
}

bool HeadlessRunner::run(const std::vector<Command>& commands, std::string& error) {
    for (const Command& command : commands) {
        // Starts again for each command, so that the event number in an error refers to that line
        // alone.
        lineEvents_ = 0;
        std::string problem;
        const bool ran = runCommand(command, problem);
        // A command that made no frame or touch of its own (a board, a seed) is one event.
        if (ran && lineEvents_ == 0) {
            eventDone();
        }
        // Looked at before the command's own result: a broken invariant fails the line even when
        // the command succeeded, and its message replaces the command's.
        if (broken_) {
            problem = "the invariant \"" + broken_->invariant + "\" broke after event " +
                      std::to_string(lineEvents_) + " of this line: " + broken_->detail;
        } else if (ran) {
            continue;
        }
        error = "line " + std::to_string(command.lineNumber) + ": " + command.line + ": " + problem;
        return false;
    }
    return true;
}

bool HeadlessRunner::runCommand(const Command& command, std::string& error) {
    switch (command.kind) {
        case CommandKind::WAIT:
            // Rounded, because the quotient can fall just short of a whole number. With frames of
            // 1/60 s, 0.5 s makes 30 frames.
            advance(int(std::lround(command.seconds / FRAME_TIME)));
            return true;
        case CommandKind::DOWN:
            touch(TouchPhase::BEGAN, command.point);
            return true;
        case CommandKind::MOVE:
            touch(TouchPhase::MOVED, command.point);
            return true;
        case CommandKind::UP:
            touch(TouchPhase::ENDED, command.point);
            return true;
        case CommandKind::CANCEL:
            touch(TouchPhase::CANCELLED, command.point);
            return true;
        case CommandKind::TAP:
            return tap(command.name, error);
        case CommandKind::TYPE:
            return type(command.name, command.text, error);
        case CommandKind::SEED:
            eng::reseedRandom(command.seed);
            return true;
        case CommandKind::DUMP:
            dump();
            return true;
        case CommandKind::SHOT:
            return shot(command.name, error);
        case CommandKind::KEY:
            // Keys bypass touch() and frame(), so the event is closed here by hand.
            eng::InputFeed::shared().keyPressed(command.key);
            eventDone();
            return true;
        case CommandKind::DRAG:
        case CommandKind::BOARD:
        case CommandKind::TRAY:
        case CommandKind::BOT:
        case CommandKind::MONKEY:
            // The driver gets this runner as its controls, so the frames and touches it makes are
            // counted and checked like the script's own.
            return game_->runGameCommand(command, *this, error);
    }
    error = "unknown command";
    return false;
}

namespace {

// The front-most visible node of that name in the running scene.
eng::Node* findFrontMost(const std::string& name) {
    eng::Scene* scene = eng::Director::shared().runningScene();
    if (!scene) {
        return nullptr;
    }
    std::vector<eng::Node*> order = eng::nodesInDrawingOrder(scene);
    // Walked from the end, where the nodes drawn last and so on top are. Of several nodes with one
    // name, the front one wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if ((*it)->name() == name) {
            return *it;
        }
    }
    return nullptr;
}

}  // namespace

// One picture pixel per frame pixel: the frame is the run's screen.
bool HeadlessRunner::shot(const std::string& file, std::string& error) {
    const eng::View& view = eng::Director::shared().view();
    const eng::Size frame = view.frameSize();
    const int width = int(std::lround(frame.width));
    const int height = int(std::lround(frame.height));
    // Draws the director's present draw list without running a frame, so the picture shows the
    // state the script has reached.
    if (!eng::renderDrawListToPng(eng::Director::shared().drawList(), view.visibleSize(), width,
                                  height, file)) {
        error = "cannot write the shot " + file;
        return false;
    }
    return true;
}

bool HeadlessRunner::tap(const std::string& name, std::string& error) {
    eng::Node* node = findFrontMost(name);
    if (!node) {
        error = "no visible node named '" + name + "' in the running scene";
        return false;
    }
    eng::Size size = node->contentSize();
    // Taken from the node's own space, so its position and scale are allowed for: a node of 200 by
    // 80 is pressed at its (100, 40).
    eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    touch(TouchPhase::BEGAN, centre);
    // The press gets a frame of its own before the release. The point is not worked out again, so
    // the release stays there even if the node moves.
    advance(1);
    touch(TouchPhase::ENDED, centre);
    return true;
}

bool HeadlessRunner::type(const std::string& name, const std::string& text, std::string& error) {
    // A cast of null is null, so the one check covers both a missing node and a node that is not a
    // text input.
    auto* input = dynamic_cast<eng::TextInput*>(findFrontMost(name));
    if (!input) {
        error = "no visible text input named '" + name + "' in the running scene";
        return false;
    }
    // Sets the whole text at once, with no touch or frame, so run() counts the command as one
    // event.
    input->setText(text);
    return true;
}

std::string HeadlessRunner::dump() {
    // Collects what came after the last event. It needs the backends, so launch() must have
    // succeeded.
    soundsSinceDump_.add(backends_->audio.takePlayed());
    requestsSinceDump_.add(eng::HttpClient::shared().takeSentUrls());
    // The lines logged while the dump is built belong to the next one.
    SinceDump since{logSinceDump_.take(), soundsSinceDump_.take(), requestsSinceDump_.take()};
    std::string text = stateDump(clock_, *game_, since);
    out_ << text << '\n';
    // Flushed at once, so that a program reading the output gets the dump while the run goes on.
    out_.flush();
    return text;
}

}  // namespace runner
