// The sheet and the shaders, broken in the ways a damaged install breaks them: the player
// is told which file is at fault instead of getting a silent black window, and the game
// goes on running.
#include "GameWorld.h"

#include "TorvaFramework/platform/desktop/WindowsRoot.h"
#include "TorvaFramework/render/Texture.h"
#include "game/Assets.h"
#include "game/tarvikprogram.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The PNG signature and a header chunk stating the size, and nothing after it.
std::string pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

struct BadStartFile {
    const char* name;
    const char* file;     // in res/
    const char* contents; // null: the file is missing
    std::size_t size;     // when not 0, the file is made this large (sparse)
    const char* message;
};

void PrintTo(const BadStartFile& c, std::ostream* out) {
    *out << c.name;
}

const std::string kSheetMessage = "Failed to load picture:\nres/ostrel.png";
const std::string kVertexMessage = "Failed to load shader:\nres/Shader.vsh";
const std::string kFragmentMessage = "Failed to load shader:\nres/Shader.fsh";
const std::string kHugeSheet = pngHeaderClaiming(16384, 16384);

const BadStartFile kCases[] = {
    {"SheetMissing", "ostrel.png", nullptr, 0, kSheetMessage.c_str()},
    {"SheetEmpty", "ostrel.png", "", 0, kSheetMessage.c_str()},
    {"SheetGarbage", "ostrel.png", "no picture at all", 0, kSheetMessage.c_str()},
    {"SheetOfAnotherFormat", "ostrel.png", "P5\n3352 53633\n255\n\x01\x02", 0,
     kSheetMessage.c_str()},
    {"SheetClaimingHugeSize", "ostrel.png", kHugeSheet.c_str(), 0, kSheetMessage.c_str()},
    {"SheetHugeFile", "ostrel.png", "x", kMaxImageFileBytes + 1, kSheetMessage.c_str()},
    {"VertexShaderMissing", "Shader.vsh", nullptr, 0, kVertexMessage.c_str()},
    {"FragmentShaderBroken", "Shader.fsh", "#version 110\nvoid main() { gl_FragColor = ; }\n", 0,
     kFragmentMessage.c_str()},
    {"VertexShaderHugeFile", "Shader.vsh", "x", std::size_t(64) << 20, kVertexMessage.c_str()},
};

class BadStartFiles : public ::testing::TestWithParam<BadStartFile> {
  protected:
    BadStartFiles() {
        freshGame();
        dir.installRoom("test_walk", "rm_town");
    }

    MessageRecorder messages;
    GameDir dir;
    WindowsRoot root;
};

TEST_P(BadStartFiles, AreReportedByNameAndTheGameGoesOn) {
    const BadStartFile& c = GetParam();
    const std::string path = dir.resFile(c.file);
    // The file in res/ is a link into the build: replace the link, not what it points to.
    std::filesystem::remove(path);
    if (c.contents) {
        writeFile(path, c.contents);
        if (c.size)
            std::filesystem::resize_file(path, c.size);
    }
    traceOf([&] { startGame(root); });

    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, c.message);
    EXPECT_EQ(messages.messages[0].caption, "Tarvik's Quest");
    traceOf([&] {
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(root.frame());
    });
    EXPECT_NE(tex_sheet, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, BadStartFiles, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BadStartFile>& info) {
                             return info.param.name;
                         });

} // namespace
