// A session recorded through the real input feed and director reads back as it was played;
// every cut of it reads up to its last whole frame; malformed recordings are refused by line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/director.h"
#include "engine/session/recording_file.h"
#include "engine/session/recording_memory.h"
#include "engine/session/recording_reader.h"
#include "engine/session/session_recorder.h"

namespace eng {
namespace {

// Stamped into the sample recordings and handed to readRecording as the running build's version; a
// recording made by another version is refused. The malformed cases at the end spell 9.8.7 out, so
// they must change with it.
constexpr const char* VERSION = "9.8.7";

// The start block the fixture's recordings carry, also used as the expected value on reading back.
// startScene is left alone here, and the test expects "loading" for it.
RecordingStart sampleStart() {
    RecordingStart start;
    start.version = VERSION;
    start.platform = "test bench";
    start.view = Size(492, 844);
    // Above 2147483647, the largest signed 32-bit number, so a seed written or parsed as signed
    // would not come back equal.
    start.seed = 4000000123u;
    // Quotes and a line break inside the contents: a recording is read line by line, so this text
    // has to be escaped to stay on one line and still come back unchanged.
    start.files = {{"settings.json", "{\"isAgree\": true,\n \"coin\": 3}"},
                   {"blockgame.json", "{\"blocks\":[]}"}};
    return start;
}

// Gives each test a freshly reset director with an empty scene running; the director is shared by
// the whole process, so it is reset on both sides of a test. The memory is a member rather than a
// local of playSession, so it outlives the recorder writing to it and can be read afterwards.
class Recorded : public ::testing::Test {
  public:
    void SetUp() override {
        Director::shared().reset();
        Director::shared().runWithScene(Scene::create());
    }
    void TearDown() override { Director::shared().reset(); }

    // A short session: typing, a drag, equal frames in a row, the window hidden and shown,
    // and a touch after the last frame that only the end writes.
    std::string playSession() {
        // Nothing calls the recorder directly: it picks up what passes through the shared feed and
        // director, so it has to exist before the first frame. The callback supplies the final
        // state.
        SessionRecorder recorder(sampleStart(), memory,
                                 [] { return std::string("{\"score\":5}"); });
        InputFeed& feed = InputFeed::shared();
        Director& director = Director::shared();
        // A frame before any input, so the first recorded frame has an empty input list.
        director.frame(1.0f / 60);
        // Input handed over before a frame is recorded with that frame, in order of arrival: these
        // four calls become the input of the second frame. The text mixes a multi-byte character,
        // a space and a line break to exercise its quoting.
        feed.insertText("李 4\n");
        feed.deleteBackward();
        feed.keyPressed(KEY_SHIFT_TAB);
        feed.touch(TOUCH_PHASE_BEGAN, 0, {492.25f, 200.125f});
        director.frame(0.0171234f);
        afterFirstInput = memory.text();
        feed.touch(TOUCH_PHASE_MOVED, 0, {-3.5e-3f, 1688});
        // The snapshot below falls inside the run: midRun holds three equal frames, and the fourth
        // comes after it, so the finished text counts four.
        for (int i = 0; i < 3; ++i) {
            director.frame(0.1f);
        }
        midRun = memory.text();
        director.frame(0.1f);
        feed.window(WINDOW_EVENT_BACKGROUND);
        feed.window(WINDOW_EVENT_FOCUS_LOST);
        director.frame(0.25f);
        // No frame follows these two events, so they belong to none and come back as closingInput.
        feed.window(WINDOW_EVENT_FOREGROUND);
        feed.touch(TOUCH_PHASE_ENDED, 0, {100, 100});
        // Has to come before the text is returned: the end writes the closing input and the final
        // state.
        director.end();
        return memory.text();
    }

    RecordingMemory memory;
    std::string afterFirstInput;
    std::string midRun;
};

// Flattens events into strings, so that one comparison checks kind, order and values together and
// a failure prints readably. std::to_string keeps six decimals: 492.25 becomes 492.250000, and
// finer differences vanish.
std::vector<std::string> describe(const std::vector<RecordedInput>& input) {
    std::vector<std::string> lines;
    for (const RecordedInput& event : input) {
        switch (event.kind) {
            case RecordedInput::TOUCH:
                lines.push_back("touch " + std::to_string(event.phase) + " " +
                                std::to_string(event.id) + " " + std::to_string(event.world.x) +
                                "," + std::to_string(event.world.y));
                break;
            case RecordedInput::TEXT:
                lines.push_back("text " + event.text);
                break;
            case RecordedInput::BACKSPACE:
                lines.push_back("backspace");
                break;
            case RecordedInput::KEY:
                lines.push_back("key " + std::string(keyName(event.key)));
                break;
            case RecordedInput::WINDOW:
                lines.push_back("window " + std::to_string(event.window));
                break;
        }
    }
    return lines;
}

TEST_F(Recorded, ASessionReadsBackAsItWasPlayed) {
    const std::string text = playSession();
    const RecordingRead read = readRecording(text, VERSION);
    ASSERT_TRUE(read.ok) << read.error << "\n" << text;
    const Recording& recording = read.recording;
    const RecordingStart expected = sampleStart();
    EXPECT_EQ(recording.start.platform, expected.platform);
    EXPECT_EQ(recording.start.startScene, "loading");
    EXPECT_EQ(recording.start.view, expected.view);
    EXPECT_EQ(recording.start.seed, expected.seed);
    EXPECT_EQ(recording.start.files, expected.files);

    // Frame times come back bit for bit; the four equal frames after the move are one line.
    std::vector<std::pair<float, int>> frames;
    for (const RecordedFrame& frame : recording.frames) {
        frames.emplace_back(frame.dt, frame.count);
    }
    // Seven frames were played and 1 + 1 + 4 + 1 are on record, since equal neighbours without
    // input between them share an entry.
    EXPECT_EQ(frames, (std::vector<std::pair<float, int>>{
                          {1.0f / 60, 1}, {0.0171234f, 1}, {0.1f, 4}, {0.25f, 1}}));
    EXPECT_TRUE(recording.frames[0].input.empty());
    EXPECT_EQ(describe(recording.frames[1].input),
              (std::vector<std::string>{"text 李 4\n", "backspace", "key Shift+Tab",
                                        "touch 0 0 492.250000,200.125000"}));
    // The move arrived before the first of the four equal frames and is held once for the whole
    // run.
    ASSERT_EQ(recording.frames[2].input.size(), 1u);
    // Compared as numbers rather than through describe, whose six decimals would hide a small
    // error in -0.0035.
    EXPECT_EQ(recording.frames[2].input[0].world, Vec2(-3.5e-3f, 1688));
    // The numbers are the window events' enum values: 0 for background and 2 for focus lost, with
    // 1 for foreground in the closing input.
    EXPECT_EQ(describe(recording.frames[3].input),
              (std::vector<std::string>{"window 0", "window 2"}));
    EXPECT_EQ(describe(recording.closingInput),
              (std::vector<std::string>{"window 1", "touch 2 0 100.000000,100.000000"}));
    EXPECT_EQ(recording.finalState, "{\"score\":5}");

    // After the end nothing more is recorded.
    InputFeed::shared().touch(TOUCH_PHASE_BEGAN, 0, {1, 1});
    // The recorder was local to playSession and is gone by now, so this touch and frame would also
    // reveal a listener it had left behind on the shared feed or director.
    Director::shared().frame(0.5f);
    EXPECT_EQ(memory.text(), text);
}

TEST_F(Recorded, WhatIsWrittenAtAnyMomentIsWholeUpToTheLastFrame) {
    // The returned text is not needed: the test reads the two snapshots taken on the way.
    playSession();
    // The frame that followed the first input is on record at once...
    const RecordingRead early = readRecording(afterFirstInput, VERSION);
    ASSERT_TRUE(early.ok) << early.error;
    EXPECT_EQ(early.recording.frames.size(), 2u);
    EXPECT_EQ(early.recording.frames[1].input.size(), 4u);
    // ...and a run of equal frames is on record frame by frame as it grows.
    const RecordingRead run = readRecording(midRun, VERSION);
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_EQ(run.recording.frames.size(), 3u);
    EXPECT_EQ(run.recording.frames[2].count, 3);
    // director.end() had not run when the snapshot was taken, so there is no final state, and
    // reading succeeds without one.
    EXPECT_FALSE(run.recording.finalState);
}

TEST_F(Recorded, EveryCutReadsUpToItsLastWholeFrame) {
    const std::string text = playSession();
    const Recording whole = readRecording(text, VERSION).recording;
    // Just past the begin line: 6 is the length of the word and its line break. A cut there has a
    // complete start block and reads as a recording without frames.
    const std::size_t startBlock = text.find("begin\n") + 6;
    // The full text is left out. The longest cut lacks only the last line break, and even then the
    // final state is expected to be absent: a line counts only once its line break is there.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        const RecordingRead read = readRecording(text.substr(0, cut), VERSION);
        if (cut < startBlock) {
            ASSERT_FALSE(read.ok) << "cut at " << cut;
            EXPECT_NE(read.error.find("ends inside its start block"), std::string::npos)
                << read.error;
            continue;
        }
        ASSERT_TRUE(read.ok) << "cut at " << cut << ": " << read.error;
        const Recording& part = read.recording;
        EXPECT_FALSE(part.finalState) << "cut at " << cut;
        // Asserted, so that indexing whole.frames below stays in range.
        ASSERT_LE(part.frames.size(), whole.frames.size());
        for (std::size_t i = 0; i < part.frames.size(); ++i) {
            EXPECT_EQ(part.frames[i].dt, whole.frames[i].dt) << "cut at " << cut;
            EXPECT_EQ(part.frames[i].input.size(), whole.frames[i].input.size());
            // A run is all or nothing: "frame 0.1 x4" cut down to "frame 0.1" must not pass for a
            // single frame, so the unfinished line has to be dropped whole.
            EXPECT_EQ(part.frames[i].count, whole.frames[i].count) << "cut at " << cut;
        }
    }
}

// Whatever float the platform hands over, the recorder writes text that reads back as the very
// same bits: the smallest and largest, subnormals, a negative zero.
TEST_F(Recorded, EveryFloatTheRecorderWritesReadsBackBitForBit) {
    const std::vector<float> values = {std::numeric_limits<float>::denorm_min(),
                                       -std::numeric_limits<float>::denorm_min(),
                                       1.1754942e-38f,  // the largest subnormal
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       -0.0f,
                                       1.0f / 3};
    {
        SessionRecorder recorder(sampleStart(), memory, [] { return std::string("{}"); });
        for (const float value : values) {
            // The touch carries the value in both signs and keeps the frames apart: the first two
            // values have the same magnitude, and without input between them their frames would
            // share one entry and break the size check below.
            InputFeed::shared().touch(TOUCH_PHASE_MOVED, 3, {value, -value});
            // A frame time below zero is refused on reading, so only the magnitude goes in.
            Director::shared().frame(std::fabs(value));
        }
        Director::shared().end();
    }
    const RecordingRead read = readRecording(memory.text(), VERSION);
    ASSERT_TRUE(read.ok) << read.error << "\n" << memory.text();
    ASSERT_EQ(read.recording.frames.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const RecordedFrame& frame = read.recording.frames[i];
        const float back[] = {frame.input.at(0).world.x, frame.input.at(0).world.y, frame.dt};
        const float sent[] = {values[i], -values[i], std::fabs(values[i])};
        // Compared as bytes because == takes -0.0 and 0.0 for equal.
        EXPECT_EQ(std::memcmp(back, sent, sizeof back), 0) << "value " << values[i];
    }
}

// The file is rewritten in place where the open line grows; it must hold what memory holds.
TEST(RecordingFileOutput, HoldsAfterEveryWriteWhatMemoryHolds) {
    // The process id keeps test runs going on at the same time from sharing one file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tavolin-recording-" + std::to_string(getpid())))
            .string();
    RecordingMemory memory;
    {
        RecordingFile file(path);
        ASSERT_TRUE(file.isOpen());
        // Each pair is settled text and the open last line, which the next write replaces: "frame
        // 0.1" gives way to "frame 0.1 x2" and then "x10", until the fifth write settles it, adds
        // the touch and opens "frame 0.2".
        const std::vector<std::pair<std::string, std::string>> writes = {
            {"start\n", ""},
            {"", "frame 0.1\n"},
            {"", "frame 0.1 x2\n"},
            {"", "frame 0.1 x10\n"},
            {"frame 0.1 x10\ntouch\n", "frame 0.2\n"},
            {"frame 0.2\nfinal {}\n", ""},
        };
        for (const auto& [final, open] : writes) {
            file.write(final, open);
            memory.write(final, open);
            // Opened anew while the RecordingFile still exists, so each write must have reached
            // the file by the time it returns. Binary mode keeps the line breaks as stored.
            std::ifstream in(path, std::ios::binary);
            std::ostringstream held;
            held << in.rdbuf();
            EXPECT_EQ(held.str(), memory.text())
                << "after writing '" << final << "' + '" << open << "'";
        }
    }
    // Comparing file with memory would miss both being wrong in the same way, so the text itself
    // is pinned: each open line is there once, in its last state.
    EXPECT_EQ(memory.text(), "start\nframe 0.1 x10\ntouch\nframe 0.2\nfinal {}\n");
    std::filesystem::remove(path);
}

TEST(RecordingRefused, AMalformedOrForeignRecordingNamesItsLine) {
    const std::string start =
        "tavolin-recording 1\nversion 9.8.7\nstart loading\nview 984 1688\nseed 1\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tavolin recording\n", "line 1: tavolin recording: not a recording"},
        {"tavolin-recording 1\nversion 9.8.6\n",
         "line 2: version 9.8.6: recorded by version 9.8.6; this build (9.8.7)"},
        {"tavolin-recording 1\nversion 9.8.7\nview 984 1688\nbegin\n",
         "line 4: begin: the start block has no seed line"},
        {"tavolin-recording 1\nversion 9.8.7\ncolour blue\n", "line 3: colour blue: unknown start"},
        {"tavolin-recording 1\nversion 9.8.7\nfile ../settings.json \"{}\"\n",
         "line 3: file ../settings.json \"{}\": a recording holds only the files"},
        {start + "begin\nframe 0.0166\ntouch began 0 12\n",
         "line 8: touch began 0 12: usage: touch"},
        {start + "begin\ntouch pressed 0 1 2\n", "line 7: touch pressed 0 1 2: usage: touch"},
        {start + "begin\ntext 李\n", "line 7: text 李: usage: text"},
        {start + "begin\nkey Return\n", "line 7: key Return: unknown key"},
        {start + "begin\nwindow minimised\n", "line 7: window minimised: usage: window"},
        {start + "begin\nframe -0.1\n", "line 7: frame -0.1: usage: frame"},
        {start + "begin\nframe 0.1 x1\n", "line 7: frame 0.1 x1: a run of frames"},
        {start + "begin\nframe 0.1 12\n", "line 7: frame 0.1 12: a run of frames"},
        {start + "begin\njump\n", "line 7: jump: unknown event"},
        {start + "begin\nfinal [1]\n", "line 7: final [1]: the final state must be"},
        // Too deep for a recursive parser; the message shows the line's first 80 characters.
        {start + "begin\nfinal " + std::string(100000, '[') + "\n",
         "line 7: final " + std::string(74, '[') + "...: the final state must be"},
        {start + "begin\ntext " + std::string(100000, '[') + "\n",
         "line 7: text " + std::string(75, '[') + "...: usage: text"},
        {start + "begin\nframe 0.1\nfinal {}\nframe 0.1\n",
         "line 9: frame 0.1: nothing may follow the final state"},
        // Only the data directory's own files, each once: a recording cannot plant another.
        {start + "file .bashrc \"rm -rf ~\"\nbegin\n",
         "line 6: file .bashrc \"rm -rf ~\": a recording holds only the files settings.json and "
         "blockgame.json"},
        {start + "file blockgame.json \"{}\"\nfile blockgame.json \"{}\"\nbegin\n",
         "line 7: file blockgame.json \"{}\": the file blockgame.json is already in the start"},
        // Bounds far above a real session: frames in all, one line, the input of one frame.
        {start + "begin\nframe 0.1 x2147483647\n",
         "line 7: frame 0.1 x2147483647: more than the 10000000 frames a recording may hold"},
        {start + "begin\nframe 0.1 x9999999\nframe 0.1\nframe 0.1\n",
         "line 9: frame 0.1: more than the 10000000 frames"},
        {start + "begin\nfinal {\"a\":\"" + std::string(recording::MOST_LINE_BYTES, 'a') + "\"}\n",
         "line 7: final {\"a\":\"" + std::string(68, 'a') + "...: longer than the 16 MiB a line"},
        {start + "begin\n" + std::string(2, '\n') + "text \"" + std::string(9 << 20, 'b') +
             "\"\ntext \"" + std::string(9 << 20, 'b') + "\"\nframe 0.1\n",
         "line 10: text \"" + std::string(74, 'b') + "...: more than 16 MiB of input before one"},
        {start + "begin\ntouch began 0 1e39 5\n", "line 7: touch began 0 1e39 5: usage: touch"},
        // The word a message quotes is cut like the line.
        {start + "begin\nkey " + std::string(5000, 'K') + "\n",
         "line 7: key " + std::string(76, 'K') + "...: unknown key '" + std::string(80, 'K') +
             "...'"},
    };
    for (const auto& [text, error] : cases) {
        const RecordingRead read = readRecording(text, VERSION);
        EXPECT_FALSE(read.ok) << text;
        // Only the beginning is compared, so a message's ending may be reworded, but the line
        // number and the quoted line must match. A quote is cut at 80 characters: "key " and 76
        // letters K.
        EXPECT_EQ(read.error.substr(0, error.size()), error) << text.substr(0, 200);
        // Some of these lines run past 16 MiB, yet the message must stay short.
        EXPECT_LT(read.error.size(), 300u) << read.error.substr(0, 400);
    }
}

}  // namespace
}  // namespace eng
