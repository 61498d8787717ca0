// The layout loader on any bytes: the reader either refuses the text with a log line or gives a
// description whose timeline keeps its own bounds; that description builds a tree (embedding
// the real layout files it names), plays every animation, lays out for other screens and
// draws, all without a crash.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "engine/layout/lay_out.h"
#include "engine/layout/layout_builder.h"
#include "engine/layout/layout_reader.h"
#include "engine/layout/timeline.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "fuzz/fuzz_check.h"

namespace {

using fuzz::require;

constexpr float FRAME = 1.0f / 60;

// Set up once and shared by all inputs, so each input has to take its own tree out again before it
// returns.
eng::Scene* scene = nullptr;

void checkTimeline(const eng::TimelineData& timeline) {
    require(timeline.duration >= 1, "a timeline lasts at least one frame");
    for (const eng::Track& track : timeline.tracks) {
        require(!track.keyframes.empty(), "a track has keyframes");
        // Starting at 0 makes the first comparison refuse a negative frame as well. Equal
        // neighbours pass: frames 0, 5, 5 hold, while 0, 5, 3 aborts.
        int previous = 0;
        for (const eng::Keyframe& keyframe : track.keyframes) {
            require(keyframe.frame >= previous, "keyframes in frame order");
            require(keyframe.frame <= timeline.lastFrame(), "keyframes within the timeline");
            previous = keyframe.frame;
        }
    }
    // Both ends of a range count as frames, so an animation with start equal to end is valid and
    // the end may be the last frame itself.
    for (const auto& [name, range] : timeline.animations) {
        require(range.start >= 0 && range.start <= range.end && range.end <= timeline.lastFrame(),
                "animations within the timeline");
    }
}

// Expects the root to be in the running scene already, since the timeline is driven through the
// director's frames and not stepped by hand.
void play(eng::LayoutRoot* root, const eng::TimelineData& data) {
    eng::Timeline* timeline = eng::Timeline::create(data);
    root->runAction(timeline);
    eng::Director::shared().frame(FRAME);
    for (const auto& [name, range] : data.animations) {
        timeline->play(name, false);
        eng::Director::shared().frame(FRAME);
        // One step of 30/60 = 0.5 s, so the timeline also has to cope with passing many frames in
        // a single update.
        eng::Director::shared().frame(FRAME * 30);
    }
    // The full range is played apart from the named animations, so a timeline that names none is
    // still run.
    timeline->playFrames(0, data.lastFrame(), true);
    eng::Director::shared().frame(FRAME);
    timeline->showFrame(data.lastFrame());
    eng::Director::shared().frame(FRAME);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogToStandardError(false);
    eng::FileUtils::shared().setResourceRoot(TAVOLIN_RESOURCE_DIR);
    // The real sheets, so that the frames the seeds name are found and sized.
    std::filesystem::path sheets = std::string(TAVOLIN_RESOURCE_DIR) + "res/csb";
    for (const auto& entry : std::filesystem::directory_iterator(sheets)) {
        // The directory is walked by its full path, but the cache is given each sheet's path below
        // the resource root set above. Other files in the directory are skipped.
        if (entry.path().extension() == ".plist") {
            eng::SpriteFrameCache::shared().addSpriteSheet("res/csb/" +
                                                           entry.path().filename().string());
        }
    }
    eng::View& view = eng::Director::shared().view();
    view.setFrameSize(eng::Size(1080, 1920));
    view.setDesignResolution(eng::Size(984, 1688), eng::RESOLUTION_POLICY_FIXED_WIDTH);
    scene = eng::Scene::create();
    eng::Director::shared().runWithScene(scene);
    eng::Director::shared().frame(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::LayoutDescription description;
    {
        // The capture lasts only for the read, so a line found in it comes from the reader. The
        // check goes one way: a layout that is accepted may log too.
        eng::LogCapture log;
        bool read = eng::readLayoutDescription(text, "fuzz.csb", description);
        require(read || !log.lines().empty(), "a refused layout is logged");
        if (!read) {
            return 0;
        }
    }
    // The bounds are checked before anything is built, so a bad timeline is reported as a broken
    // property and not as a crash during playback.
    if (description.timeline) {
        checkTimeline(*description.timeline);
    }

    eng::LayoutRoot* root = eng::buildLayout(description, "res/csb/fuzz.csb");
    require(root != nullptr, "a read layout builds");
    scene->addChild(root);
    if (description.timeline) {
        play(root, *description.timeline);
    }
    // First the design width with a much taller screen, then a screen with no area, the edge case
    // for any arithmetic that divides by the size.
    eng::layOut(root, eng::Size(984, 2200));
    eng::layOut(root, eng::Size(0, 0));
    eng::Director::shared().frame(FRAME);
    root->removeFromParent();
    // One more frame with the tree gone, so that work still pointing at it fails under the input
    // that caused it and not under the next one.
    eng::Director::shared().frame(0);
    return 0;
}
