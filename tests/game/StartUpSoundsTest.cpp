// The sounds are read and decoded on a worker while the window is being made; the player
// and the trace must see exactly what a start-up without it shows: bad files reported one
// by one in registration order, the same ids, and a file changed after the work ahead
// began read as it is at registration.
#include "GameWorld.h"

#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "audio/OggDecoder.h"
#include "audio/SoundEngine.h"
#include "game/Assets.h"
#include "game/tarvikprogram.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class StartUpSounds : public ::testing::Test {
  protected:
    StartUpSounds() {
        freshGame();
        dir.installRoom("test_walk", "rm_town");
    }

    // The file in res/ is a link into the build: replace the link, not what it points to.
    void breakFile(const std::string& name, const char* contents) {
        std::filesystem::remove(dir.resFile(name));
        if (contents)
            writeFile(dir.resFile(name), contents);
    }
    void repairFile(const std::string& name) {
        std::filesystem::remove(dir.resFile(name));
        std::filesystem::create_symlink(std::string(TQ_BINARY_DIR) + "/res/" + name,
                                        dir.resFile(name));
    }

    MessageRecorder messages;
    GameDir dir;
    WindowsRoot root;
};

std::vector<std::string> texts(const MessageRecorder& recorder) {
    std::vector<std::string> all;
    for (const auto& m : recorder.messages)
        all.push_back(m.text);
    return all;
}

TEST_F(StartUpSounds, BadFilesAreReportedOneByOneInOrderAndLaterIdsMoveUp) {
    if (ranInAProcessOfItsOwn())
        return;
    breakFile("cavesong.ogg", nullptr);
    breakFile("talk2.ogg", "OggS but nothing after it");
    breakFile("ghost1.ogg", "");
    const std::string trace = traceOf([&] { startGame(root); });

    EXPECT_EQ(texts(messages), (std::vector<std::string>{
                                   "Failed to load sound:\nres/cavesong.ogg",
                                   "Failed to load sound:\nres/talk2.ogg",
                                   "Failed to load sound:\nres/ghost1.ogg",
                               }));
    EXPECT_EQ(song_scary, 3);
    EXPECT_EQ(song_cave, -1);
    EXPECT_EQ(song_town, 4);
    EXPECT_EQ(snd_talk1, 11);
    EXPECT_EQ(snd_talk2, -1);
    EXPECT_EQ(voice_talk, (std::vector<double>{11, -1, 12}));
    EXPECT_EQ(snd_ghost1, -1);
    EXPECT_EQ(voice_ghost, (std::vector<double>{-1, 34, 35}));
    EXPECT_EQ(soundcount(), 36);
    // Every sound is registered in table order, the broken ones in their places.
    std::size_t at = 0;
    for (const char* file : soundFiles()) {
        const std::size_t found = trace.find(std::string("NEW BUFFER: res/") + file + "\n", at);
        ASSERT_NE(found, std::string::npos) << file << " after position " << at;
        at = found;
    }
}

// The songs are still being decoded when the first frame shows; each sound, played at
// once, plays its whole file all the same.
TEST_F(StartUpSounds, EverySoundPlaysItsWholeFileHoweverEarlyItIsPlayed) {
    traceOf([&] { startGame(root); });
    ASSERT_TRUE(messages.messages.empty());

    const std::vector<const char*> files = soundFiles();
    ASSERT_EQ(soundcount(), static_cast<int>(files.size()));
    // Last registered first: the worker decodes in registration order.
    for (int id = soundcount() - 1; id >= 0; --id) {
        const std::string path = dir.resFile(files[static_cast<std::size_t>(id)]);
        const std::string bytes = readText(path);
        const std::optional<DecodedSound> decoded = decodeOggVorbis(bytes.data(), bytes.size());
        ASSERT_TRUE(decoded) << path;
        ASSERT_EQ(playsound(id), 1);
        const ALuint source = soundsource(id);
        ALint buffer = 0, size = 0;
        alGetSourcei(source, AL_BUFFER, &buffer);
        alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &size);
        EXPECT_EQ(static_cast<std::size_t>(size), decoded->samples.size() * sizeof(short)) << path;
        alSourceStop(source);
    }
}

TEST_F(StartUpSounds, AFileChangedAfterTheWorkAheadBeganIsReadAsItIsAtRegistration) {
    if (ranInAProcessOfItsOwn())
        return;
    breakFile("get.ogg", "not a sound");
    // The work ahead has begun, and its worker may already have read both files.
    prefetchAssets();
    repairFile("get.ogg");
    breakFile("townsong.ogg", "not a sound either");
    traceOf([&] { startGame(root); });

    EXPECT_EQ(texts(messages),
              (std::vector<std::string>{"Failed to load sound:\nres/townsong.ogg"}));
    EXPECT_EQ(snd_get, 1);
    EXPECT_EQ(song_town, -1);
    EXPECT_EQ(song_altar, 5);
    EXPECT_EQ(soundcount(), 38);
}

} // namespace
