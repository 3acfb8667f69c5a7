// The generators read the game's rules, never its window, GL or sound: they run where
// the build runs, on a machine that may have no display or audio device at all.
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

TEST(GeneratorLinks, NoWindowGlOrSoundLibrary) {
    for (const char* tool : {TQ_ROOMGEN, TQ_SHEETGEN}) {
        std::string libraries;
        ASSERT_EQ(0, runCommand(std::string("ldd ") + tool, &libraries)) << tool;
        EXPECT_NE(std::string::npos, libraries.find("libc.so")) << libraries;
        for (const char* library : {"libGL", "libGLEW", "libGLX", "libopenal", "libsfml"})
            EXPECT_EQ(std::string::npos, libraries.find(library)) << tool << ":\n" << libraries;
    }
}
