/*
 * Builds and searches the two maps between key codes and key names. BuildKeyNameTables fills the
 * code-to-name map range by range, then derives the reverse map from it, so a new key needs adding
 * only once. Until the build, and after FreeKeyNameTables, lookups answer as they do for an
 * unknown key.
 */
#include "Runtime/Input/KeyNames.h"

#include <map>

namespace
{
struct KeyNameTables
{
    std::map<int, std::string> nameByCode;
    std::map<std::string, int> codeByName;
};
KeyNameTables* s_Tables = nullptr;
}

void BuildKeyNameTables()
{
    // A repeated call keeps the existing tables.
    if (s_Tables != nullptr)
        return;
    s_Tables = new KeyNameTables();
    std::map<int, std::string>& names = s_Tables->nameByCode;

    const struct
    {
        int code;
        const char* name;
    } kSpecial[] = {{8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"}, {27, "escape"}, {32, "space"}, {127, "delete"}};
    for (const auto& key : kSpecial)
        names[key.code] = key.name;
    // Printable characters are named by themselves. Upper-case letters (65 to 90) are left out, so
    // "a" is 97 and "A" has no code; 37, the percent sign, is skipped too.
    for (int c = 33; c <= 122; ++c)
        if (c != 37 && !(c >= 65 && c <= 90))
            names[c] = std::string(1, (char)c);
    // Code 160 is "world 0" and 255 is "world 95".
    for (int c = 160; c <= 255; ++c)
        names[c] = "world " + std::to_string(c - 160);
    for (int c = 256; c <= 265; ++c)
        names[c] = "[" + std::to_string(c - 256) + "]";
    // Position decides the code: "enter" is 271, "up" is 273 and the last entry is 281, just
    // before "f1". Inserting an entry would shift those after it.
    const char* const kFrom266[] = {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals", "up", "down", "right", "left",
                                    "insert", "home", "end", "page up", "page down"};
    for (int i = 0; i < (int)(sizeof(kFrom266) / sizeof(kFrom266[0])); ++i)
        names[266 + i] = kFrom266[i];
    for (int c = 282; c <= 296; ++c)
        names[c] = "f" + std::to_string(c - 281);
    // Also positional, from 300 to "undo" at 322, directly below the first mouse button.
    const char* const kFrom300[] = {"numlock", "caps lock", "scroll lock", "right shift", "left shift", "right ctrl", "left ctrl",
                                    "right alt", "left alt", "right cmd", "left cmd", "left super", "right super", "alt gr",
                                    "compose", "help", "print screen", "sys req", "break", "menu", "power", "euro", "undo"};
    for (int i = 0; i < (int)(sizeof(kFrom300) / sizeof(kFrom300[0])); ++i)
        names[300 + i] = kFrom300[i];
    for (int b = 0; b < kMouseButtonCount; ++b)
        names[kMouseButtonKeyCode + b] = "mouse " + std::to_string(b);
    // Row j = 0 names the buttons of any joystick. Joystick 2 button 5 is 330 + 40 + 5 = 375, and
    // the last code, 569, is the highest valid one.
    for (int j = 0; j <= kJoystickCount; ++j)
        for (int b = 0; b < kJoystickButtonCount; ++b)
            names[kJoystickButtonKeyCode + kJoystickButtonCount * j + b] =
                j == 0 ? "joystick button " + std::to_string(b)
                       : "joystick " + std::to_string(j) + " button " + std::to_string(b);

    // Codes come in ascending order and emplace keeps an existing entry, so if two codes shared a
    // name the lower would win.
    for (const auto& [code, name] : names)
        s_Tables->codeByName.emplace(name, code);
}

void FreeKeyNameTables()
{
    delete s_Tables;
    // Nulling the pointer makes later lookups harmless and allows a new build.
    s_Tables = nullptr;
}

int KeyCodeFromName(const std::string& name)
{
    if (s_Tables == nullptr)
        return 0;
    auto it = s_Tables->codeByName.find(name);
    return it != s_Tables->codeByName.end() ? it->second : 0;
}

std::string KeyNameFromCode(int code)
{
    if (s_Tables == nullptr)
        return std::string();
    auto it = s_Tables->nameByCode.find(code);
    return it != s_Tables->nameByCode.end() ? it->second : std::string();
}

int GetKeyNameCount()
{
    return s_Tables != nullptr ? (int)s_Tables->nameByCode.size() : 0;
}
