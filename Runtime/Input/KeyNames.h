#pragma once
// Key codes and key names. Codes are 1..569 (0 means no key): mouse button b is 323 + b,
// joystick j (1..11) button b (0..19) is 330 + 20·j + b, and 330 + b is button b of any
// joystick. The two tables are built once per process by the input manager's class
// initialisation and freed by its clean-up.

#include <string>

const int kKeyCodeCount = 570;
const int kMouseButtonKeyCode = 323;
const int kMouseButtonCount = 7;
const int kJoystickButtonKeyCode = 330;
const int kJoystickCount = 11;
const int kJoystickButtonCount = 20;

inline bool IsValidKeyCode(int code)
{
    return code > 0 && code < kKeyCodeCount;
}

// 0 when the name is not in the table (names are lower case, compared byte for byte).
int KeyCodeFromName(const std::string& name);
// The empty string when the code has no name (0 included).
std::string KeyNameFromCode(int code);
// How many names the table holds.
int GetKeyNameCount();

void BuildKeyNameTables();
void FreeKeyNameTables();
