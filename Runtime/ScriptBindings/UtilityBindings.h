#pragma once
// The internal calls behind the static script classes Time (the time manager's clocks and
// two of its settings), Random (the engine's generator, Random.h), Debug (log entries from
// scripts) and PlayerPrefs (the user defaults of platform/apple). The library hands its
// table to the start-up's registration list from a static initialiser (it is linked
// whole); start-up enters it with every other family.

// Where Debug.Log and its kin name themselves as the source of an entry.
inline constexpr const char* kDebugLogFile = "OrmelEngineDebug";
inline constexpr int kDebugLogLine = 56;
