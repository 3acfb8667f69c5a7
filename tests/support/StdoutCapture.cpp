/*
 * Wraps googletest's stdout capture so that it is ended just once, by the first text() or else by
 * the destructor; a later text() gives an empty string.
 */
#include "StdoutCapture.h"

#include <cstdio>
#include <gtest/gtest.h>

StdoutCapture::StdoutCapture() {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
}

StdoutCapture::~StdoutCapture() {
    if (capturing)
        text();
}

std::string StdoutCapture::text() {
    if (!capturing)
        return {};
    std::fflush(stdout);
    capturing = false;
    return testing::internal::GetCapturedStdout();
}
