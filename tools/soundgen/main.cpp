// tarvik-soundgen: renders the game's songs (.song scores) and effects (.sfx recipes)
// into Ogg Vorbis files. Every source is read and checked before anything is written,
// so a broken source leaves the previous files in place.
//
//   tarvik-soundgen -o <output folder> <source.song|source.sfx>...
//   tarvik-soundgen --levels <file.ogg>...    the level report of finished files
#include "Levels.h"
#include "OggWriter.h"
#include "Recipe.h"
#include "Score.h"
#include "SongRenderer.h"
#include "SourceText.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace {

// 22050 Hz is plenty for chiptune and halves the decoding the game does at start-up.
constexpr int sampleRate = 22050;
// Quality 0.1 keeps the square waves clean at about 40 kbit/s.
constexpr float quality = 0.1f;

// A finished sound held in memory until all the sources have passed. Its name becomes the file
// name, without folder or extension.
struct Output {
    std::string name;
    std::vector<float> samples;
};

void usage() {
    std::fprintf(stderr, "usage: tarvik-soundgen -o <output folder> <source.song|source.sfx>...\n"
                         "       tarvik-soundgen --levels <file.ogg>...\n");
}

// One line per file: what a level meter shows, over the sounding part of the sound.
int reportLevels(const std::vector<std::string>& files) {
    std::printf("%-16s %7s %9s %9s %9s %8s %7s\n", "file", "seconds", "peak dB", "RMS dB",
                "A-RMS dB", "DC", "<150Hz");
    // Stops at the first file that cannot be decoded; the lines printed before it stand, and later
    // files are not looked at.
    for (const std::string& path : files) {
        int channels = 0, rate = 0;
        short* data = nullptr;
        // frames counts samples per channel and is negative on failure. The decoder allocates data
        // with malloc, so it has to be released with free on both paths below.
        const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
        if (frames <= 0 || !data || channels < 1) {
            std::fprintf(stderr, "%s: cannot decode the file\n", path.c_str());
            std::free(data);
            return 1;
        }
        std::vector<float> samples(static_cast<std::size_t>(frames));
        // Channels are interleaved and only the first is measured: in a stereo file frame 3 is
        // read from index 6. Dividing by 32768 maps 16384 to 0.5 and the lowest value to -1.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = data[i * static_cast<std::size_t>(channels)] / 32768.0f;
        std::free(data);
        const SoundLevels l = measureLevels(samples, rate);
        std::printf("%-16s %7.3f %9.1f %9.1f %9.1f %8.4f %6.0f%%\n",
                    std::filesystem::path(path).stem().string().c_str(), l.seconds, l.peakDb,
                    l.rmsDb, l.aWeightedDb, l.dcOffset, 100.0 * l.shareBelow150Hz);
    }
    return 0;
}

// Appends the sounds of one source to outputs, choosing the parser by file extension. On failure
// it has already printed the message, so the caller only needs to stop.
bool readSource(const std::string& path, std::vector<Output>& outputs) {
    SourceText text;
    SourceError error;
    if (!readSourceText(path, text, error)) {
        std::fprintf(stderr, "%s\n", error.text().c_str());
        return false;
    }
    const std::filesystem::path file(path);
    // The comparison is case-sensitive, so "theme.SONG" is refused at the end.
    if (file.extension() == ".song") {
        Song song;
        if (!parseSong(text, song, error)) {
            std::fprintf(stderr, "%s\n", error.text().c_str());
            return false;
        }
        // A song gives one sound named after its file: "music/theme.song" becomes "theme".
        Output out{file.stem().string(), renderSong(song, sampleRate)};
        // Voices are summed without a limit and can go beyond 1, so the level is set on the
        // finished loop.
        normalise(out.samples, song.peak);
        outputs.push_back(std::move(out));
        return true;
    }
    if (file.extension() == ".sfx") {
        std::vector<Effect> effects;
        if (!parseRecipes(text, effects, error)) {
            std::fprintf(stderr, "%s\n", error.text().c_str());
            return false;
        }
        // A recipe file can give several sounds, named by the recipes and not by the file. Each is
        // scaled to its own peak, so their relative loudness is set in the source.
        for (const Effect& effect : effects) {
            Output out{effect.name, renderEffect(effect, sampleRate)};
            normalise(out.samples, effect.peak);
            outputs.push_back(std::move(out));
        }
        return true;
    }
    std::fprintf(stderr, "%s:0: not a .song or .sfx source\n", path.c_str());
    return false;
}

} // namespace

// Returns 0 on success, 1 when a source, a decode or a write fails, and 2 for a wrong command
// line.
int main(int argc, char** argv) {
    std::string folder;
    bool levels = false;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Counts as the option only when another argument follows; otherwise it lands among the
        // sources. A repeated -o replaces the earlier folder.
        if (arg == "-o" && i + 1 < argc)
            folder = argv[++i];
        else if (arg == "--levels")
            levels = true;
        else
            sources.push_back(arg);
    }
    // With files given, --levels wins over -o and nothing is rendered. Without files it falls
    // through to the usage text.
    if (levels && !sources.empty())
        return reportLevels(sources);
    if (folder.empty() || sources.empty()) {
        usage();
        return 2;
    }

    std::vector<Output> outputs;
    // Names are gathered over all sources, because two sounds with one name would be written to
    // the same path.
    std::set<std::string> names;
    for (const std::string& path : sources) {
        // Marks where this source's sounds begin, so a clash is reported against the source that
        // repeats the name. If outputs grows from 3 to 5, only entries 3 and 4 are checked.
        const std::size_t before = outputs.size();
        if (!readSource(path, outputs))
            return 1;
        for (std::size_t i = before; i < outputs.size(); ++i) {
            // insert reports false in second when the name is already in the set, which also
            // catches two recipes of one source sharing a name.
            if (!names.insert(outputs[i].name).second) {
                std::fprintf(stderr, "%s:0: sound '%s' is made by another source too\n",
                             path.c_str(), outputs[i].name.c_str());
                return 1;
            }
        }
    }

    // Nothing is written until this point. A failed write ends the run, but files already written
    // by this loop stay.
    for (const Output& out : outputs) {
        const std::string path = folder + "/" + out.name + ".ogg";
        std::string reason;
        if (!writeOggVorbis(path, out.samples, sampleRate, quality, reason)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), reason.c_str());
            return 1;
        }
    }
    return 0;
}
