// One director frame of a busy screen: 500 sprites, each sliding and fading for ever, through
// the scheduler, the action manager and the draw list.
#include <benchmark/benchmark.h>

#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"

namespace {

constexpr int SPRITE_COUNT = 500;
constexpr float FRAME = 1.0f / 60;

void directorFrame(benchmark::State& state) {
    eng::setLogToStandardError(false);
    eng::Director& director = eng::Director::shared();
    director.reset();
    director.view().setFrameSize({1080, 1920});
    director.view().setDesignResolution({984, 1688}, eng::RESOLUTION_POLICY_FIXED_WIDTH);
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    // Ten rows of fifty under a few holders, as a board and a tray nest their cells.
    for (int holderIndex = 0; holderIndex < 10; ++holderIndex) {
        eng::Node* holder = eng::Node::create();
        holder->setPosition(0, 100.0f * holderIndex);
        holder->setCascadeOpacityEnabled(true);
        scene->addChild(holder, holderIndex);
        for (int i = 0; i < SPRITE_COUNT / 10; ++i) {
            eng::Sprite* sprite = eng::Sprite::create();
            sprite->setContentSize({18, 18});
            sprite->setPosition(19.0f * i, 0);
            sprite->setRotation(float(i % 4) * 15);
            sprite->setScale(0.9f);
            sprite->setColor({(unsigned char)(i * 5), 120, 200});
            holder->addChild(sprite, i % 3 - 1);
            sprite->runAction(eng::repeatForever(eng::sequence(
                {eng::moveBy(0.5f + 0.01f * float(i % 7), {30, 10}), eng::fadeTo(0.3f, 90),
                 eng::moveBy(0.5f, {-30, -10}), eng::fadeTo(0.3f, 255)})));
        }
    }
    director.frame(FRAME);
    for (auto _ : state) {
        director.frame(FRAME);
        benchmark::DoNotOptimize(director.drawList().size());
    }
    state.counters["quads"] = double(director.drawList().size());
    director.reset();
}

BENCHMARK(directorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
