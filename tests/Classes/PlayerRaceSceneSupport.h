#pragma once
// A level of the race bundle in the player, headless on OpenGL ES 3 over Mesa,
// with one of the demo's race recordings replayed on it: the bundle is built by
// the data builder's -race, the recording is read and pointed at the level
// (another run than the one recorded, so no result is compared), and the player
// starts on a clock the test advances itself.
//
// The including test program defines ORMEL_DATABUILDER_PROGRAM and links the
// race replay.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/RaceRecording.h"
#include "tests/Classes/PlayerSceneSupport.h"

// Builds the race bundle into the folder and reads the recording for the level;
// `go` is the recording's frame of the start.
inline ::testing::AssertionResult
PrepareRaceLevelReplay(const std::string &bundlePath, const char *recordingPath,
                       const char *level, RaceRecording &recording,
                       int32_t &go) {
  const std::string command =
      std::string(ORMEL_DATABUILDER_PROGRAM) + " -race '" + bundlePath + "'";
  if (std::system(command.c_str()) != 0)
    return ::testing::AssertionFailure()
           << "the data builder did not build the race bundle";
  std::string error;
  if (!ReadRaceRecording(recordingPath, recording, error))
    return ::testing::AssertionFailure() << recordingPath << ": " << error;
  recording.level = level;
  recording.hasResult = false;
  go = RaceRecordingGoFrame(recording);
  if (go < 0)
    return ::testing::AssertionFailure() << recordingPath << " has no start";
  return ::testing::AssertionSuccess();
}

// Starts the engine on the bundle with a drawable of the size, its real-time
// clock the test's.
inline void StartHeadlessRacePlayer(const std::string &bundlePath, int width,
                                    int height, double (*clock)()) {
  TimeManager::SetRealtimeClock(clock);
  apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
  apple::SetHeadlessGLESSurfaceSize(width, height);
  ShellInitEngineNoGraphics(bundlePath);
  ShellSetDrawableSize(width, height);
  ShellInitEngineGraphics();
}
