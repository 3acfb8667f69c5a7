// What differs between the desktop and the browser lives in the back-ends' folders, each
// chosen by the build; the framework's core, the sound engine, the game and its rules
// read the same on every platform.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

TEST(PlatformSplit, NoPlatformNamedOutsideTheBackEnds) {
    const fs::path source(TQ_SOURCE_DIR);
    const fs::path backEnds = source / "TorvaFramework" / "platform";
    const char* const platformWords[] = {"__EMSCRIPTEN__", "<emscripten", "<SFML/", "<X11/"};
    int files = 0;
    for (const char* folder : {"TorvaFramework", "audio", "game", "rules"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() ||
                (path.extension() != ".cpp" && path.extension() != ".h"))
                continue;
            if (path.lexically_relative(backEnds).native().rfind("..", 0) != 0)
                continue; // inside a back-end
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            ++files;
            for (const char* word : platformWords)
                EXPECT_EQ(text.str().find(word), std::string::npos) << path << " names " << word;
        }
    }
    EXPECT_GT(files, 50) << "the source folders were not found under " << source;
}
