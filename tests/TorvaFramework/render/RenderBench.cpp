// The cost of one steady-state sprite draw: a 32 x 32 sprite drawn over and over into a
// render buffer, the way tiles and letters are drawn every frame. Each batch ends with
// glFinish so the driver's work is counted, not just the queueing of it.
//
// Run by hand under a display, e.g. xvfb-run -a ./tests/TorvaFramework/render/render-bench

#include "RenderFixture.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/ShaderProgram.h"
#include "TorvaFramework/render/Sprite.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

void BM_SteadyStateSpriteDraw(benchmark::State& state) {
    // Keep the window's and the shader's start-up trace out of the figures.
    auto startUp = std::make_unique<StdoutCapture>();
    GlWindow window;
    ensureMegashader();
    if (!megashader) {
        startUp.reset();
        state.SkipWithError("the shader did not build");
        return;
    }
    glUseProgram(megashader->programName);
    Renderer& renderer = *window.program.renderer;

    const std::unique_ptr<Texture> texture = makeTexture(patternImage(32, 32));
    RenderBuffer buffer;
    Sprite sprite(&renderer);
    sprite.texture = texture.get();
    sprite.width = sprite.height = 32;
    sprite.geometryDirty = true;
    sprite.setFrameRect(0, 0, 0, 32, 32);

    renderer.bindTarget(&buffer);
    renderer.setView(0, 0, 480, 320, 480, 320);
    glBindTexture(GL_TEXTURE_2D, texture->textureName);
    sprite.draw();
    glFinish();
    startUp.reset();

    const int draws = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < draws; ++i) {
            // Move it about like an entity, so no draw is a plain repeat of the last.
            const int cell = n++ % (14 * 9);
            sprite.x = static_cast<float>(cell % 14 * 32);
            sprite.y = static_cast<float>(cell / 14 * 32);
            sprite.draw();
        }
        glFinish();
    }
    // Reported as items_per_second: "k/s" there reads directly as draws per millisecond.
    state.SetItemsProcessed(state.iterations() * draws);
    renderer.bindTarget(nullptr);
}

BENCHMARK(BM_SteadyStateSpriteDraw)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    // The driver renders on its own threads; glFinish waits for them, so only wall-clock
    // time is a fair measure.
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
