/*
 * Checks that a LogCapture holds the lines logged during its own lifetime, and that a formatted
 * line of 5001 characters arrives as one whole entry.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, CaptureSeesFormattedLinesInOrderOnlyWhileItLives) {
    std::vector<std::string> expected = {"first 1", "second two"};
    {
        eng::LogCapture capture;
        eng::logf("first %d", 1);
        eng::logLine("second two");
        EXPECT_EQ(capture.lines(), expected);
        // The text lies inside "second two", so contains matches part of a line.
        EXPECT_TRUE(capture.contains("cond t"));
        EXPECT_FALSE(capture.contains("third"));
    }
    eng::LogCapture later;
    eng::logLine("third");
    EXPECT_EQ(later.lines(), std::vector<std::string>{"third"});
}

TEST(Log, LongLinesAreNotCut) {
    eng::LogCapture capture;
    std::string big(5000, 'x');
    eng::logf("%s!", big.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], big + "!");
}

}  // namespace
