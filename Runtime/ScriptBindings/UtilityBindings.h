#pragma once
// The internal calls behind the static script classes Time (the time manager's clocks and
// two of its settings), Random (the engine's generator, Random.h), Debug (log entries from
// scripts) and PlayerPrefs (the user defaults of platform/apple). The library hands its
// table to the start-up's registration list from a static initialiser; this enters the same
// table directly, for programs that start the script runtime themselves.
void RegisterUtilityInternalCalls();

// Where Debug.Log and its kin name themselves as the source of an entry.
inline constexpr const char* kDebugLogFile = "OrmelEngineDebug";
inline constexpr int kDebugLogLine = 56;
