#include "app/PlayCommand.h"

#include <iostream>

#include "engine/loop/World.h"
#include "engine/math/Random.h"

namespace quirandel::app {

int RunPlay(const Options& opts) {
    if (opts.seed) engine::Random::Shared().Seed(*opts.seed);
    engine::World world;
    world.BuildScene("Empty", nullptr);
    long frames = opts.frames >= 0 ? opts.frames : 60;
    for (long i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
    std::cout << "quirandel: ran " << frames << " headless frames (" << world.time.time() << " s)\n";
    return 0;
}

}  // namespace quirandel::app
