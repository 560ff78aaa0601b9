#pragma once
// The input field fuzz target: an input is four setting bytes (the validation, the line type,
// the character limit, and whether the text comes from the device keyboard or from key events)
// followed by UTF-16 code units. On key events each unit is a key-down (units from 0xFF00 name
// a key code from a table: backspace, delete, return, escape, the arrows, home, end, select all,
// cut, paste); from the keyboard the units are typed into the keyboard stand-in in a few frames.
// Nothing may fault or throw, typed text stays within its limit, and integer text is an
// optional minus and digits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzzinputfield
{
struct InputFieldReport
{
    bool ran = false;
    bool threw = false;
    bool withinLimit = true;
    bool integerShaped = true;
    std::u16string text;
};

// Makes the canvas, the field, its label and font; once per process, on an engine whose script
// runtime is started.
void MakeInputFieldScene();
void DestroyInputFieldScene();

InputFieldReport TypeIntoInputField(const uint8_t* data, size_t size);

// Hand-made inputs: characters 3 and 13, lone surrogates, each validation and line type, a
// limit, and the key table.
std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeInputFieldSeeds();
} // namespace fuzzinputfield
