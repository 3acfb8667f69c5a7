// The nine rooms the build generates hold no fault the checker knows, and the game can
// be finished.
#include "TestFiles.h"

#include <gtest/gtest.h>

TEST(RealWorld, CheckerFindsNoProblemAndAWinningRoute) {
    std::string output;
    const int status = runCommand(std::string(TQ_ROOMCHECK) + " " TQ_BINARY_DIR, &output);
    EXPECT_EQ(0, status) << output;
    EXPECT_NE(std::string::npos, output.find("9 rooms, 0 problems")) << output;
    EXPECT_NE(std::string::npos, output.find("route: ")) << output;
}
