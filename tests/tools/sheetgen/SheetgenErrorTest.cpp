/*
 * Runs the sprite sheet tool as a command on fixture sources and checks its exit status, its
 * output and whether a sheet file appears. A table drives the first test: the sound source must
 * give a sheet, while a broken one must be reported by file and line and give none. The second
 * test adds --complete, under which the same sound source fails because some sprites have no
 * drawing.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct BrokenSource {
    const char* file;
    int line;            // 0: the source is fine
    const char* message; // part of what the tool must say
};

// One fixture per kind of mistake an artist can make in a source file.
const BrokenSource cases[] = {
    {"good.txt", 0, ""},
    {"unknown-character.txt", 4, "unknown character 'X'"},
    {"line-length.txt", 5, "line is 9 characters long"},
    {"row-count.txt", 2, "7 rows at scale 4, spr_key needs 8"},
    {"frame-count.txt", 3, "2 frames side by side, spr_key needs 3"},
    {"outside.txt", 2, "placed outside spr_sidepanel"},
    {"overlap.txt", 7, "overlaps the drawing from"},
    {"twice.txt", 12, "spr_crown overlaps the drawing from"},
    {"unknown-sprite.txt", 11, "no sprite 'spr_dragon'"},
};

TEST(SheetgenErrors, EachBrokenSourceStopsWithFileAndLine) {
    for (const BrokenSource& c : cases) {
        SCOPED_TRACE(c.file);
        // A new folder for each case, so the sheet made from good.txt can't be mistaken for one
        // left by a broken source.
        TempDir dir;
        const std::string source = std::string(TQ_FIXTURES) + "/sprites/" + c.file;
        const std::string sheet = dir.file("sheet.png");
        std::string output;
        const int status = runCommand(
            std::string("'") + TQ_SHEETGEN + "' --out '" + sheet + "' '" + source + "'", &output);
        if (c.line == 0) {
            EXPECT_EQ(status, 0) << output;
            EXPECT_TRUE(std::filesystem::exists(sheet));
            continue;
        }
        EXPECT_NE(status, 0);
        const std::string where = source + ":" + std::to_string(c.line) + ": ";
        // rfind with position 0 matches only at the very start, so the location must be the first
        // thing the tool prints.
        EXPECT_EQ(output.rfind(where, 0), 0u) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // A broken source never leaves a half-made sheet behind for the game to load.
        EXPECT_FALSE(std::filesystem::exists(sheet));
    }
}

TEST(SheetgenErrors, CompleteRefusesASheetWithDrawingsMissing) {
    TempDir dir;
    std::string output;
    const std::string source = std::string(TQ_FIXTURES) + "/sprites/good.txt";
    const int status = runCommand(std::string("'") + TQ_SHEETGEN + "' --complete --out '" +
                                      dir.file("s.png") + "' '" + source + "'",
                                  &output);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("no drawing for spr_backdrop"), std::string::npos) << output;
    // good.txt does draw spr_key, so the complaint must name only what is missing.
    EXPECT_EQ(output.find("no drawing for spr_key"), std::string::npos) << output;
}

} // namespace
