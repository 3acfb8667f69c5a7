// Where the game looks for its data, and which place it takes.
#include "desktop/DataFolder.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

// Follows the data lookup from start to end: candidate paths are built from the program's folder
// and a configured path, the first that exists as a directory is taken, and a message lists the
// places tried. The middle test alone works on real folders, in a temporary directory.
TEST(DataFolder, PlacesLookedAtInOrder) {
    EXPECT_EQ((std::vector<std::string>{"/opt/tq/bin/res", "/opt/tq/share/tarviks-quest/res",
                                        "/usr/local/share/tarviks-quest/res"}),
              dataFolderCandidates("/opt/tq/bin", "/usr/local/share/tarviks-quest/res"));
    // The configured place is not named twice.
    EXPECT_EQ((std::vector<std::string>{"/usr/games/res", "/usr/share/tarviks-quest/res"}),
              dataFolderCandidates("/usr/games", "/usr/share/tarviks-quest/res"));
    // With no program folder, both places derived from it drop out instead of turning into paths
    // such as /res.
    EXPECT_EQ((std::vector<std::string>{"/usr/local/share/tarviks-quest/res"}),
              dataFolderCandidates("", "/usr/local/share/tarviks-quest/res"));
}

TEST(DataFolder, TheFirstFolderThatIsThereWins) {
    TempDir dir;
    const std::string bin = dir.file("bin");
    const std::string share = dir.file("share/tarviks-quest/res");
    ASSERT_EQ(0, mkdir(bin.c_str(), 0755));
    const std::vector<std::string> places = dataFolderCandidates(bin, "");
    // The bin folder exists but holds no res yet, and an empty string reports that nothing was
    // found.
    EXPECT_EQ("", findDataFolder(places));
    runCommand("mkdir -p " + share);
    EXPECT_EQ(share, findDataFolder(places));
    // A file named res is not a data folder.
    writeFile(bin + "/res", "");
    EXPECT_EQ(share, findDataFolder(places));
    // The file must go first, since mkdir fails on a name already in use.
    std::remove((bin + "/res").c_str());
    ASSERT_EQ(0, mkdir((bin + "/res").c_str(), 0755));
    // Both folders exist now, so the order of the candidates decides.
    EXPECT_EQ(bin + "/res", findDataFolder(places));
}

TEST(DataFolder, MessageNamesEveryPlace) {
    const std::string text = missingDataMessage({"/a/res", "/b/share/tarviks-quest/res"});
    EXPECT_NE(std::string::npos, text.find("cannot find its data folder"));
    // The leading newline checks that each place starts a line of its own.
    EXPECT_NE(std::string::npos, text.find("\n/a/res"));
    EXPECT_NE(std::string::npos, text.find("\n/b/share/tarviks-quest/res"));
}
