/*
 * Exercises the file and string helpers with tables of cases and with real files made in a
 * temporary directory. The file tests write known bytes, read them back with readFile and compare
 * content, size or recorded identity. A path that cannot be read has to give an empty optional and
 * leave both output streams silent. The last test compares the one line printed by the self-check.
 */
#include "TorvaFramework/Resources.h"

#include "StdoutCapture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

TEST(Resources, ResPathPrefixesTheNameUnchanged) {
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"", "res/"},
        {"Shader.vsh", "res/Shader.vsh"},
        {"rm_town.oel", "res/rm_town.oel"},
        {"sub/dir.png", "res/sub/dir.png"},
        {" spaced name ", "res/ spaced name "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resPath(c.name), c.path);
}

TEST(Resources, ReadFileReturnsTheBytesAndOneZero) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    std::string large(300000, 'x');
    // The zero sits in the middle, so a reader that stopped at the first zero or after a short
    // first block would return the wrong size.
    large[150000] = '\0';
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "<level width=\"320\"/>\n"},
        {"zeros inside", std::string("a\0b\0\0c", 6)},
        {"only zeros", std::string(5, '\0')},
        {"every byte value", everyByte},
        {"large", large},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir.file("file.bin");
        writeFile(path, c.bytes);
        const auto buffer = readFile(path);
        ASSERT_TRUE(buffer.has_value());
        // The buffer is one byte longer than the file: the empty file gives 1, the six bytes with
        // zeros inside give 7.
        ASSERT_EQ(buffer->size(), c.bytes.size() + 1);
        // The length is passed explicitly because a string built from the pointer alone would end
        // at the first zero.
        EXPECT_EQ(std::string(buffer->data(), c.bytes.size()), c.bytes);
        EXPECT_EQ(buffer->back(), '\0');
    }
}

TEST(Resources, UnreadablePathsGiveNothingAndPrintNothing) {
    TempDir dir;
    writeFile(dir.file("present"), "x");
    const std::string paths[] = {
        dir.file("missing.oel"),
        dir.path,                  // a directory is not a file
        dir.path + "/",            //
        dir.file("present/below"), // a file is not a directory
        "",
    };
    for (const std::string& path : paths) {
        StdoutCapture capture;
        testing::internal::CaptureStderr();
        const auto buffer = readFile(path);
        const std::string out = capture.text();
        // Reading the captured text also ends the capture, which has to happen in each pass before
        // CaptureStderr may be called again.
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(buffer.has_value()) << "'" << path << "'";
        EXPECT_EQ(out + err, "") << "'" << path << "'";
    }
}

// The search goes on behind each match: "aa" fits "aaaa" at 0, 1 and 2, but only the matches at 0
// and 2 count.
TEST(Resources, CountOccurrencesIsNonOverlapping) {
    const struct {
        const char* haystack;
        const char* needle;
        int count;
    } cases[] = {
        {"The moose likes potatoes", "o", 4},
        {"The moose likes potatoes", "oo", 1},
        {"The moose likes potatoes", "The", 1}, // at the very start
        {"otto", "o", 2},                       // at both ends
        {"aaaa", "aa", 2},
        {"aaa", "aa", 1},
        {"abcabc", "abc", 2},
        {"abc", "abcd", 0},
        {"", "o", 0},
        {"xyz", "o", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countOccurrences(c.haystack, c.needle), c.count)
            << "'" << c.needle << "' in '" << c.haystack << "'";
}

// A file rewritten in place with other bytes of the same length, its modification time
// then set back (as cp -p, tar and rsync --inplace do), is no longer the file that was
// read: work done ahead on the old bytes must not be taken for it.
TEST(Resources, AFileRewrittenWithItsOldSizeAndTimeIsAnotherFile) {
    TempDir dir;
    const std::string path = dir.file("song.ogg");
    writeFile(path, "first bytes");
    FileIdentity read;
    ASSERT_TRUE(readFile(path, kMaxFileBytes, &read));
    EXPECT_EQ(read, fileIdentity(path));

    writeFile(path, "other bytes");
    const timespec times[2] = {read.modified, read.modified};
    // Writing moves the modification time, so the old one is put back after the write, not before
    // it.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const FileIdentity now = fileIdentity(path);
    ASSERT_EQ(now.inode, read.inode);
    ASSERT_EQ(now.size, read.size);
    ASSERT_EQ(now.modified.tv_nsec, read.modified.tv_nsec);
    // Inode, size and time agree by now, so the difference has to come from something else that
    // the comparison looks at.
    EXPECT_FALSE(now == read);
}

TEST(Resources, SelfCheckPrintsItsOneLine) {
    EXPECT_EQ(traceOf([] { runSelfCheck(); }),
              "occurrences of o in the sentence: The moose likes potatoes: 4\n");
}

} // namespace
