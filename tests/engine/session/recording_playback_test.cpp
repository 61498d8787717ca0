// A session recorded through the real input feed and director, watched back a shown frame at a
// time: at every speed it runs the recorded frames with their recorded times to the recorded
// end; paused it holds, and each step runs one frame; a changed, cut or broken recording ends
// as the headless replay would end it; the platform's own input stays away meanwhile.
#include "engine/session/recording_playback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_feed.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/director.h"
#include "engine/session/recording_memory.h"
#include "engine/session/session_recorder.h"

namespace eng {
namespace {

// Written into the recording and given to the playback, so the two agree.
constexpr const char* VERSION = "9.8.7";
// What record() runs: 3 + 1 + 4 + 1 frames.
constexpr int RECORDED_FRAMES = 9;
// The same frames in seconds: 0.05 + 0.02 + 0.2 + 0.03 = 0.3.
constexpr double RECORDED_TIME = 3.0 / 60 + 0.02 + 4 * 0.05 + 0.03;

// A game whose state is the touches it was given and the frames it ran.
class Watching : public ::testing::Test {
  public:
    void SetUp() override { freshGame(); }
    void TearDown() override {
        TouchDispatcher::shared().reset();
        Director::shared().reset();
    }

    // Puts game and director back to the same start, for recording and watching alike. The final
    // states can match only if both begin from zero touches and zero frames.
    void freshGame() {
        TouchDispatcher::shared().reset();
        Director::shared().reset();
        touches = 0;
        Scene* scene = Scene::create();
        Director::shared().runWithScene(scene);
        TouchListener* listener = TouchListener::create();
        listener->onBegan = [this](Touch&) {
            ++touches;
            return true;
        };
        scene->addListener(listener);
    }
    // Score counts the touches and combo the frames, so a playback that loses a touch or runs a
    // frame too many ends in another state. The recorded run ends with score 2 and combo 9.
    std::string state() const {
        return "{\"score\":" + std::to_string(touches) +
               ",\"combo\":" + std::to_string(Director::shared().frameCount()) + "}";
    }

    // Three frames, a touch, a frame, a run of four equal frames, a touch, a frame, the end.
    std::string record() {
        // Declared outside the block so that it outlives the recorder, which is gone before
        // freshGame() resets the director and before the text is read.
        RecordingMemory memory;
        {
            RecordingStart start;
            start.version = VERSION;
            start.platform = "test bench";
            start.view = Size(492, 844);
            SessionRecorder recorder(start, memory, [this] { return state(); });
            Director& director = Director::shared();
            for (int i = 0; i < 3; ++i) {
                director.frame(1.0f / 60);
            }
            // Given between frames, so it belongs before the fourth frame. Playback has to keep
            // that place.
            InputFeed::shared().touch(TOUCH_PHASE_BEGAN, 0, {10, 10});
            director.frame(0.02f);
            for (int i = 0; i < 4; ++i) {
                director.frame(0.05f);
            }
            InputFeed::shared().touch(TOUCH_PHASE_ENDED, 0, {10, 10});
            // A second finger going down. The listener counts beginnings and not ends, so the
            // score becomes 2.
            InputFeed::shared().touch(TOUCH_PHASE_BEGAN, 1, {20, 20});
            director.frame(0.03f);
            director.end();
        }
        freshGame();
        return memory.text();
    }

    int touches = 0;
};

TEST_F(Watching, EverySpeedRunsTheRecordedFramesWithTheirTimesToTheRecordedEnd) {
    const std::string recording = record();
    for (int speed : {1, 2, 4}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        // The previous speed left its touches and frames behind, which would spoil the final state
        // of this run.
        freshGame();
        RecordingText text(recording, 1 << 20);
        RecordingPlayback playback(text, VERSION);
        ASSERT_TRUE(playback.readStart()) << playback.error();
        playback.setFinalState([this] { return state(); });
        playback.setSpeed(speed);
        std::vector<std::uint64_t> framesShown;
        // The limit of 100 turns a playback that never ends into a failed check instead of a hang.
        while (!playback.ended() && framesShown.size() < 100) {
            playback.showFrame();
            framesShown.push_back(playback.frame());
        }
        ASSERT_EQ(playback.ending(), RecordingPlayback::SAME) << playback.message();
        EXPECT_EQ(playback.exitStatus(), 0);
        EXPECT_EQ(playback.message(), "");
        EXPECT_EQ(playback.frame(), std::uint64_t(RECORDED_FRAMES));
        EXPECT_NEAR(playback.time(), RECORDED_TIME, 1e-6);
        EXPECT_NEAR(Director::shared().totalTime(), RECORDED_TIME, 1e-6);
        EXPECT_EQ(touches, 2);
        // Each shown frame but the one that finds the end runs `speed` frames, the last the rest.
        for (std::size_t i = 0; i + 1 < framesShown.size(); ++i) {
            // At speed 4 the counts run 4, 8, 9: the third step would reach 12 but the recording
            // has 9 frames. The last entry is left out because the shown frame that finds the end
            // may run fewer.
            EXPECT_EQ(framesShown[i], std::min<std::uint64_t>((i + 1) * speed, RECORDED_FRAMES));
        }
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the text and leaves the rest open.
        EXPECT_EQ(
            playback.overlayText().rfind("回放 ×" + std::to_string(speed) + "  帧 9  0:00.3", 0),
            0u)
            << playback.overlayText();
    }
}

TEST_F(Watching, PausedItHoldsAndEachStepRunsOneFrame) {
    const std::string recording = record();
    RecordingText text(recording, 1 << 20);
    RecordingPlayback playback(text, VERSION);
    ASSERT_TRUE(playback.readStart());
    playback.setFinalState([this] { return state(); });
    playback.setSpeed(4);
    playback.step();  // Not paused: no step is due.
    playback.showFrame();
    // Four frames for speed 4 and no fifth, so the step asked for before the pause was not saved
    // up.
    ASSERT_EQ(playback.frame(), 4u);
    playback.togglePause();
    for (int i = 0; i < 5; ++i) {
        playback.showFrame();
    }
    EXPECT_EQ(playback.frame(), 4u);
    EXPECT_NE(playback.overlayText().find("暂停"), std::string::npos);
    playback.step();
    playback.step();
    playback.showFrame();
    // Would run a sixth frame if the steps were counted rather than merged.
    playback.showFrame();
    EXPECT_EQ(playback.frame(), 5u) << "two steps asked before one shown frame are one frame";
    playback.step();
    playback.showFrame();
    EXPECT_EQ(playback.frame(), 6u);
    EXPECT_EQ(Director::shared().frameCount(), 6u);
    playback.togglePause();
    // Three frames are left. Ending the same shows that pausing and stepping lost neither a frame
    // nor a touch.
    while (!playback.ended()) {
        playback.showFrame();
    }
    EXPECT_EQ(playback.ending(), RecordingPlayback::SAME) << playback.message();
}

// A way to alter the recording and the end it should lead to. `said` is looked for within the
// message and `shown` within the overlay text, so both may be fragments.
struct EndCase {
    const char* name;
    // Makes the watched text from the recording.
    std::string (*change)(const std::string&);
    RecordingPlayback::Ending ending;
    // The exit status: 0 for a cut recording as for a matching one, 1 for a different end, 2 for a
    // refused line.
    int status;
    const char* said;
    const char* shown;
};

std::string withAnotherScore(const std::string& text) {
    std::string changed = text;
    // The 9 characters replaced are exactly the quoted name, the colon and one digit, so this
    // relies on record() giving two touches.
    changed.replace(changed.find("\"score\":2"), 9, "\"score\":7");
    return changed;
}

std::string cutInItsLastFrame(const std::string& text) {
    // Equal frames in a row share a line, so the nine frames take four lines and cutting the last
    // leaves the three that the message reports.
    const std::size_t last = text.rfind("\nframe ");
    // The searched text is 7 characters long, so two characters of the frame's value survive,
    // without a line end.
    return text.substr(0, last + 9);
}

std::string brokenAfterTheTouch(const std::string& text) {
    std::string broken = text;
    // The inner search finds the line break before the first touch line; adding 1 steps past it,
    // so the outer one finds that line's own end. The bad line goes right after it, leaving the
    // start of the recording readable.
    broken.insert(broken.find("\n", broken.find("\ntouch ") + 1) + 1, "frame soon\n");
    return broken;
}

TEST_F(Watching, AnEndThatIsNotTheRecordedOneIsSaidAsTheReplaySaysIt) {
    const std::string recording = record();
    const EndCase cases[] = {
        {"another score", withAnotherScore, RecordingPlayback::DIFFERENT, 1,
         "the replay ends with another \"score\" than the recording: recorded 7, replayed 2",
         "与录像不同: the replay ends with another \"score\" than the recording"},
        {"cut in its last frame", cutInItsLastFrame, RecordingPlayback::CUT, 0,
         "without its final state; replayed 3 frame lines", "行后中断"},
        {"a broken line", brokenAfterTheTouch, RecordingPlayback::REFUSED, 2, "frame soon",
         "录像有误: line "},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshGame();
        const std::string watched = c.change(recording);
        RecordingText text(watched, 1 << 20);
        RecordingPlayback playback(text, VERSION);
        ASSERT_TRUE(playback.readStart()) << playback.error();
        playback.setFinalState([this] { return state(); });
        // Bounded so that a playback that misses its end fails the checks below instead of looping
        // on.
        for (int i = 0; i < 100 && !playback.ended(); ++i) {
            playback.showFrame();
        }
        EXPECT_EQ(playback.ending(), c.ending) << playback.message();
        EXPECT_EQ(playback.exitStatus(), c.status);
        EXPECT_NE(playback.message().find(c.said), std::string::npos) << playback.message();
        EXPECT_NE(playback.overlayText().find(c.shown), std::string::npos)
            << playback.overlayText();
    }
}

TEST_F(Watching, ThePlatformsOwnInputWaitsUntilThePlaybackIsGone) {
    const std::string recording = record();
    {
        RecordingText text(recording, 1 << 20);
        RecordingPlayback playback(text, VERSION);
        ASSERT_TRUE(playback.readStart());
        // Sent while the playback exists, with a finger number the recording does not use. Had it
        // been let through, the count below would be 2.
        InputFeed::shared().touch(TOUCH_PHASE_BEGAN, 5, {1, 1});
        InputFeed::shared().touch(TOUCH_PHASE_ENDED, 5, {1, 1});
        playback.setSpeed(4);
        // At speed 4 this runs the first four frames, which takes in the first recorded touch but
        // not the second.
        playback.showFrame();
        EXPECT_EQ(touches, 1) << "only the recorded touch";
    }
    // The playback went with its block, so the same touch now reaches the listener at once,
    // without a frame, and raises the count from 1 to 2.
    InputFeed::shared().touch(TOUCH_PHASE_BEGAN, 5, {1, 1});
    EXPECT_EQ(touches, 2);
}

}  // namespace
}  // namespace eng
