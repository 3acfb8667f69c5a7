#include "AudioTestSetup.h"
#include "MessageRecorder.h"
#include "OggFixture.h"
#include "StdoutCapture.h"
#include "audio/OggDecoder.h"
#include "audio/SoundEngine.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

namespace {

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xff);
    return bytes;
}

// What stb_vorbis itself makes of the bytes, to be sure a fixture is broken in the way
// its case claims and not in some other.
struct RawInfo {
    bool opens = false;
    int channels = 0;
    unsigned rate = 0;
    unsigned length = 0;
};
RawInfo rawInfo(const std::string& bytes) {
    RawInfo raw;
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &error, nullptr);
    if (v) {
        raw.opens = true;
        raw.channels = stb_vorbis_get_info(v).channels;
        raw.rate = stb_vorbis_get_info(v).sample_rate;
        raw.length = stb_vorbis_stream_length_in_samples(v);
        stb_vorbis_close(v);
    }
    return raw;
}

using BadSoundFiles = AudioTest;

// Every broken file answers -1 with exactly one message box, uses up no id, and a path
// that failed once is not decoded or reported again.
TEST_F(BadSoundFiles, AreReportedOnceAndUseUpNoId) {
    const std::string good = encodeOggTone({});
    struct Case {
        const char* name;
        std::string bytes; // written as <name>.ogg unless `missing`
        bool missing;
        bool stbOpens; // the decoder gets past the headers; our checks must refuse it
    } cases[] = {
        {"missing", "", true, false},
        {"empty", "", false, false},
        {"random", randomBytes(4096, 1), false, false},
        {"text", "OggS but not really\n", false, false},
        {"cut_in_headers", good.substr(0, 60), false, false},
        {"cut_in_audio", good.substr(0, good.size() - 10), false, true},
        {"three_channels", encodeOggTone({3, 22050, 4000, 440.0, -1}), false, true},
        {"zero_length", encodeOggTone({1, 22050, 0, 440.0, -1}), false, true},
        {"zero_rate", encodeOggTone({1, 22050, 4000, 440.0, 0}), false, false},
    };
    const std::string goodPath = dir.file("good.ogg");
    writeFile(goodPath, good);

    int expectedId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".ogg");
        if (!c.missing) {
            writeFile(path, c.bytes);
            const RawInfo raw = rawInfo(c.bytes);
            EXPECT_EQ(raw.opens, c.stbOpens);
            if (raw.opens) {
                EXPECT_TRUE(raw.channels == 3 || raw.length == 0);
            }
        }

        MessageRecorder rec;
        StdoutCapture capture;
        const double id = addsound(path);
        const double again = addsound(path);
        const std::string trace = capture.text();

        EXPECT_EQ(id, -1);
        EXPECT_EQ(again, -1);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, "Failed to load sound:\n" + path);
        EXPECT_EQ(rec.messages[0].caption, "Tarvik's Quest");
        EXPECT_NE(trace.find("NEW BUFFER: " + path + "\n"), std::string::npos);
        EXPECT_NE(trace.find("OLD BUFFER: " + path + "\n"), std::string::npos);
        EXPECT_EQ(trace.find("wrapperID"), std::string::npos);
        EXPECT_EQ(bufferCache.at(path).buffer, 0u);

        // The next good registration takes the next id, as if nothing had failed.
        EXPECT_EQ(quietAddsound(goodPath), expectedId++);
        EXPECT_EQ(soundcount(), expectedId);
        EXPECT_EQ(playsound(id), -1);
    }

    // A folder where a file should be is just another file that cannot be read.
    MessageRecorder rec;
    EXPECT_EQ(quietAddsound(dir.path), -1);
    EXPECT_EQ(rec.messages.size(), 1u);
}

// A file cut short has mostly lost the last page that gives its length, and then it is a
// failed file; cut within its very last bytes it may still decode. Either way nothing is
// read past the cut (the sanitizer build watches that), and what decodes is the start of
// the whole.
TEST_F(BadSoundFiles, TruncatedFilesFailOrDecodeTheirStart) {
    const std::string whole = encodeOggTone({2, 22050, 22050, 440.0, -1});
    const std::optional<DecodedSound> full = decodeOggVorbis(whole.data(), whole.size());
    ASSERT_TRUE(full);
    ASSERT_EQ(full->samples.size(), 2u * 22050);

    std::vector<std::size_t> cuts;
    for (std::size_t cut = 0; cut < whole.size(); cut += 7)
        cuts.push_back(cut);
    for (std::size_t cut = whole.size() - 32; cut < whole.size(); ++cut)
        cuts.push_back(cut);
    int failed = 0;
    for (const std::size_t cut : cuts) {
        // Exactly `cut` bytes on the heap, so reading one more is caught.
        const std::vector<char> piece(whole.begin(), whole.begin() + static_cast<long>(cut));
        const std::optional<DecodedSound> sound = decodeOggVorbis(piece.data(), piece.size());
        if (!sound) {
            ++failed;
            continue;
        }
        SCOPED_TRACE("cut at " + std::to_string(cut));
        EXPECT_EQ(sound->channels, 2);
        ASSERT_LE(sound->samples.size(), full->samples.size());
        EXPECT_TRUE(
            std::equal(sound->samples.begin(), sound->samples.end(), full->samples.begin()));
    }
    EXPECT_GT(failed, static_cast<int>(cuts.size()) / 2);

    for (const std::size_t cut : {whole.size() / 3, whole.size() * 2 / 3}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const std::string path = dir.file("cut" + std::to_string(cut) + ".ogg");
        writeFile(path, whole.substr(0, cut));
        MessageRecorder rec;
        EXPECT_EQ(quietAddsound(path), -1);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, "Failed to load sound:\n" + path);
    }
    EXPECT_EQ(soundcount(), 0);
}

// Random bytes overwritten at random places, many times over. Plain damage breaks a page
// checksum and fails the file; damage sealed with fresh checksums reaches the decoder,
// which must survive it (the sanitizer build watches that).
TEST_F(BadSoundFiles, DamagedStreamsFailOrDecodeWithoutHarm) {
    int sealedDecoded = 0;
    for (const int channels : {1, 2}) {
        const std::string whole = encodeOggTone({channels, 22050, 8000, 440.0, -1});
        std::mt19937 random(static_cast<unsigned>(channels));
        for (int round = 0; round < 300; ++round) {
            std::string bytes = whole;
            const int damage = 1 + static_cast<int>(random() % 16);
            for (int i = 0; i < damage; ++i)
                bytes[random() % bytes.size()] = static_cast<char>(random() & 0xff);
            if (bytes == whole)
                continue;
            EXPECT_FALSE(decodeOggVorbis(bytes.data(), bytes.size())) << "round " << round;

            resealOggPages(bytes);
            const std::vector<char> exact(bytes.begin(), bytes.end());
            const std::optional<DecodedSound> sound = decodeOggVorbis(exact.data(), exact.size());
            if (sound) {
                ++sealedDecoded;
                EXPECT_TRUE(sound->channels == 1 || sound->channels == 2);
                EXPECT_EQ(sound->samples.size() % static_cast<std::size_t>(sound->channels), 0u);
            }
        }
    }
    // Damage in the audio only: those files still decode.
    EXPECT_GT(sealedDecoded, 0);
}

// Limits: a file that states, or would decode to, more audio than any sound of the game
// is refused like a broken file before its samples are allocated; one that states little
// and holds much more decodes only what it states.
TEST_F(BadSoundFiles, DecompressionBombsAreRefusedBeforeDecoding) {
    const long honestPackets = 300000; // 0.3 G samples from a third of a megabyte
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"states_hours", encodeOggSilenceBomb(honestPackets, honestPackets * 1024), false},
        {"states_just_over", encodeOggSilenceBomb(28200, static_cast<long>(kMaxSoundFrames) + 1),
         false},
        {"states_a_second", encodeOggSilenceBomb(honestPackets, 22050), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.bytes.size(), std::size_t(1) << 20);
        const RawInfo raw = rawInfo(c.bytes);
        ASSERT_TRUE(raw.opens) << "the fixture is a valid stream";
        const std::string path = dir.file(std::string(c.name) + ".ogg");
        writeFile(path, c.bytes);
        MessageRecorder rec;
        const std::size_t before = decodedAudioBytes();
        const double id = quietAddsound(path);
        if (c.loads) {
            EXPECT_GE(id, 0);
            EXPECT_TRUE(rec.messages.empty());
            // Only what the stream states, although it holds a hundred times more.
            EXPECT_EQ(decodedAudioBytes() - before, 22050u * sizeof(short));
        } else {
            EXPECT_EQ(id, -1);
            ASSERT_EQ(rec.messages.size(), 1u);
            EXPECT_EQ(rec.messages[0].text, "Failed to load sound:\n" + path);
            EXPECT_EQ(decodedAudioBytes(), before);
        }
    }
}

// The share of the total a sound may still take: a stream whose samples would pass it
// is refused, one that fits exactly is decoded.
TEST_F(BadSoundFiles, DecodingStopsAtTheBudgetItIsGiven) {
    const std::string tone = encodeOggTone({2, 22050, 4000, 440.0, -1});
    const std::optional<DecodedSound> whole = decodeOggVorbis(tone.data(), tone.size());
    ASSERT_TRUE(whole);
    const std::size_t values = whole->samples.size();
    EXPECT_TRUE(decodeOggVorbis(tone.data(), tone.size(), values));
    EXPECT_FALSE(decodeOggVorbis(tone.data(), tone.size(), values - 1));
    EXPECT_FALSE(decodeOggVorbis(tone.data(), tone.size(), 0));
    // The engine hands each file what is left of the whole game's budget.
    EXPECT_GE(kMaxDecodedAudioBytes, std::size_t(2) * 2 * kMaxSoundFrames);
}

// A huge file is refused from its size alone: nothing of it is read.
TEST_F(BadSoundFiles, HugeFilesAreRefusedUnread) {
    const std::string path = dir.file("huge.ogg");
    writeFile(path, encodeOggTone({}));
    std::filesystem::resize_file(path, std::uintmax_t(2) << 30); // sparse: costs no disk
    MessageRecorder rec;
    EXPECT_EQ(quietAddsound(path), -1);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].text, "Failed to load sound:\n" + path);
    EXPECT_EQ(decodedAudioBytes(), 0u);
}

} // namespace
