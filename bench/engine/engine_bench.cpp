// The engine's own cost per frame: a scene of 60 objects (a table's worth of sprites with colliders
// and a component that updates), with 60 tweens always running, stepped frame by frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/sprite.h"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    void update() override { ++mFrames; }
    int mFrames = 0;
};

// Keeps a tween running on its object: each finished move starts the next one.
void keepMoving(GameObject& o, int step) {
    Vec3 to{static_cast<float>((step * 37) % 600) - 300.0f, static_cast<float>((step * 53) % 400) - 200.0f,
            0};
    tween(o).moveTo(to, 0.5).onComplete([&o, step] { keepMoving(o, step + 1); });
}

void BM_SceneFrame(benchmark::State& state) {
    setLogToStderr(false);
    World w;
    FrameLoop loop(w);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 60; ++i) {
        GameObject& o = w.createObject("obj" + std::to_string(i));
        o.addComponent<Sprite>().setDepth(i);
        o.addComponent<BoxCollider>();
        o.addComponent<Spinner>();
        keepMoving(o, i);
        objects.push_back(&o);
    }
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f) loop.stepFixed();
        benchmark::DoNotOptimize(objects.front()->worldPosition());
    }
    // Seconds per frame (printed with an SI prefix: "2.2u" is 2.2 microseconds, 2,200 ns).
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["tweens"] = static_cast<double>(w.tweens().count());
}
BENCHMARK(BM_SceneFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
