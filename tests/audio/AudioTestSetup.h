#pragma once

#include "TestFiles.h"

#include <AL/al.h>
#include <gtest/gtest.h>
#include <string>

// A fresh engine per test process (ctest runs every test alone) with a temp folder for
// the Ogg files the test writes.
class AudioTest : public testing::Test {
  protected:
    void SetUp() override;

    // Registers a file and hides the engine's trace lines.
    static double quietAddsound(const std::string& path);

    TempDir dir;
};

ALint sourceInt(ALuint source, ALenum what);
float sourceFloat(ALuint source, ALenum what);
ALint bufferInt(ALuint buffer, ALenum what);

// Waits (up to a few seconds) until the source is no longer playing.
void waitUntilStopped(ALuint source);
void sleepMs(int ms);
