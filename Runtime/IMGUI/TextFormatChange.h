#pragma once
// One style change of rich text, as the text layout's markup reader makes it: where in the
// string it starts, how many code units its markup takes, and what it sets. The fonts walk a
// string's changes to know each character's size and style (Runtime/Fonts/TextFormatStack.h).

#include <cstdint>

enum TextFormatFlags : uint32_t
{
    kTextFormatBold = 0x1,
    kTextFormatItalic = 0x2,
    kTextFormatColor = 0x4,
    kTextFormatSize = 0x8,
    kTextFormatMaterial = 0x10,
    kTextFormatImage = 0x20,
    // Ends the latest open change.
    kTextFormatClosing = 0x8000
};

struct TextFormatChange
{
    // The index in the string where the change starts.
    int32_t position = 0;
    // The code units its markup takes.
    int32_t skipLength = 0;
    // A ColorRGBA32 word.
    uint32_t color = 0;
    int32_t size = 0;
    int32_t material = 0;
    uint32_t flags = 0;
};
