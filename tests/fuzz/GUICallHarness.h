#pragma once
// Script input that reaches the text and GUI internal calls, run as a script runs it: strings
// of any UTF-16 code units (lone surrogates included) as a GUI text's text, a style's name, the
// next control's name and a focus request, the characters a dynamic font renders, and the text
// a text generator lays out with settings of any value (negative, huge or not-a-number sizes,
// extents and pivots, anchors and overflow modes out of range), after which every result call
// of the generator is read. Whatever arrives, nothing faults; what the calls raise is a script
// exception, caught here. The fuzz target and the corpus test run the same code.
//
// Form: a tag byte picks the call (its value modulo the count); then, for the font and the
// generator, their fixed fields (GUICallSettings, little-endian); the rest is the string's
// UTF-16 code units, two bytes each.

#include <cstddef>
#include <cstdint>
#include <vector>

enum GUICallInput
{
    kGUICallTextSetText = 0,
    kGUICallStyleName = 1,
    kGUICallControlName = 2,
    kGUICallFontCharacters = 3,
    kGUICallPopulate = 4,
    kGUICallInputCount = 5
};

// The generator's settings as the form carries them (the font's characters read the first two
// fields: size and style).
struct GUICallSettings
{
    int32_t fontSize;
    int32_t fontStyle;
    float lineSpacing;
    uint8_t flags; // 1 rich text, 2 best fit, 4 update bounds, 8 generate out of bounds, 16 no font
    int32_t minSize;
    int32_t maxSize;
    int32_t verticalOverflow;
    int32_t horizontalOverflow;
    int32_t anchor;
    float extentsX, extentsY;
    float pivotX, pivotY;
    float color[4];
};

struct GUICallReport
{
    // The call ran to its end without a script exception.
    bool completed = false;
    // The text generator's population produced a layout.
    bool generated = false;
    // Every count the generator reported is within what its arrays hold.
    bool countsHold = true;
};

// The engine with the script runtime, a dynamic font, a GUI text, a style and a text generator;
// once per process.
void StartGUICallFuzzing();
GUICallReport RunGUICallInput(const uint8_t* data, size_t size);

// The input for a call: the tag, the settings for the font and the generator, the units.
std::vector<uint8_t> MakeGUICallInput(GUICallInput input, const GUICallSettings& settings,
                                      const std::vector<uint16_t>& units);
GUICallSettings DefaultGUICallSettings();
