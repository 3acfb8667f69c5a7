// The cost of one steady-state sprite draw: a 32 x 32 sprite drawn over and over into a
// render buffer, the way tiles and letters are drawn every frame. Each batch ends with
// glFinish so the driver's work is counted, not just the queueing of it.
//
// Run by hand under a display, e.g. xvfb-run -a ./tests/render/render-bench

#include "RenderFixture.h"

#include "TorvaFramework/render/GL.h"
#include "TorvaFramework/render/RenderBuffer.h"
#include "TorvaFramework/render/ShaderProgram.h"
#include "TorvaFramework/render/Sprite.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SteadyStateSpriteDraw(benchmark::State& state) {
    GlWindow window;
    ensureMegashader();
    if (!megashader) {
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

    const int draws = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < draws; ++i) {
            // Move it about like an entity, so no draw is a plain repeat of the last.
            sprite.x = static_cast<float>((n * 32) % 448);
            sprite.y = static_cast<float>((n * 32 / 448 * 32) % 288);
            ++n;
            sprite.draw();
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * draws);
    state.counters["draws_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations() * draws) / 1000.0, benchmark::Counter::kIsRate);
    renderer.bindTarget(nullptr);
}

BENCHMARK(BM_SteadyStateSpriteDraw)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
