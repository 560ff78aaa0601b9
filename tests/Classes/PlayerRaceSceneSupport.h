#pragma once
// A level of the race bundle in the player, headless on OpenGL ES 3 over Mesa,
// with one of the demo's race recordings replayed on it: the bundle is built by
// the data builder's -race, the recording is read and pointed at the level
// (another run than the one recorded, so no result is compared), and the player
// starts on a clock the test advances itself and on saved progress of its own.
//
// The including test program defines ORMEL_DATABUILDER_PROGRAM and links the
// race replay.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/RaceRecording.h"
#include "tests/Classes/DataFolderCache.h"
#include "platform/apple/UserDefaults.h"
#include "tests/Classes/PlayerSceneSupport.h"

// Builds the race bundle into the folder and reads the recording for the level;
// `go` is the recording's frame of the start.
inline ::testing::AssertionResult
PrepareRaceLevelReplay(const std::string &bundlePath, const char *recordingPath,
                       const char *level, RaceRecording &recording,
                       int32_t &go) {
  if (!ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, "-race", bundlePath))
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
// clock the test's, and saved progress of its own, empty at the start: a config
// folder in the bundle's. The machine's own is shared by every program and test
// run on it, which save there as they go (the garage's tests buy upgrades): read,
// it would decide the player's kart, its rivals and its wallet, and the same
// replay would race differently whenever another program had saved something.
inline void StartHeadlessRacePlayer(const std::string &bundlePath, int width,
                                    int height, double (*clock)()) {
  const std::string config = bundlePath + "/Config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // The store reads the file again, from the folder just named.
  apple::SetUserDefaultsPath(apple::DefaultUserDefaultsPath());
  TimeManager::SetRealtimeClock(clock);
  apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
  apple::SetHeadlessGLESSurfaceSize(width, height);
  ShellInitEngineNoGraphics(bundlePath);
  ShellSetDrawableSize(width, height);
  ShellInitEngineGraphics();
}
