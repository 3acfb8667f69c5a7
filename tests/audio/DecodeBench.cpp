// Decode speed of the start-up path (whole file in memory to 16-bit PCM), reported as
// seconds of audio decoded per second on one core.
#include "OggFixture.h"
#include "audio/OggDecoder.h"
#include "audio/OggHeaderCheck.h"

#include <benchmark/benchmark.h>

namespace {

void decode(benchmark::State& state, const OggTone& tone) {
    const std::string file = encodeOggTone(tone);
    const double seconds = double(tone.frames) / tone.sampleRate;
    for (auto _ : state) {
        std::optional<DecodedSound> sound = decodeOggVorbis(file.data(), file.size());
        benchmark::DoNotOptimize(sound);
    }
    state.counters["audio_s_per_s"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["file_bytes"] = double(file.size());
}

void Tone30sMono22050(benchmark::State& state) {
    decode(state, {1, 22050, 30 * 22050, 440.0, -1});
}
void Tone30sStereo44100(benchmark::State& state) {
    decode(state, {2, 44100, 30 * 44100, 440.0, -1});
}

// The page and header check alone, to see its share of a decode.
void Check30sMono22050(benchmark::State& state) {
    const std::string file = encodeOggTone({1, 22050, 30 * 22050, 440.0, -1});
    for (auto _ : state)
        benchmark::DoNotOptimize(oggVorbisLooksIntact(file.data(), file.size()));
}

BENCHMARK(Check30sMono22050)->Unit(benchmark::kMillisecond);
BENCHMARK(Tone30sMono22050)->Unit(benchmark::kMillisecond);
BENCHMARK(Tone30sStereo44100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
