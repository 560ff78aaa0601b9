#pragma once
// One tag of rich text, as the markup reader makes it (Runtime/IMGUI/RichTextParser.h): where
// in the string its "<" stands, how many code units the tag takes (so the layout skips them)
// and what it sets. The layout and the fonts walk a string's changes through a format stack
// (Runtime/IMGUI/TextFormatStack.h) to know each character's size, style, colour and material.

#include <cstdint>

#include "Runtime/Math/Color.h"

enum TextFormatFlags : uint32_t
{
    kTextFormatBold = 0x1,
    kTextFormatItalic = 0x2,
    kTextFormatColor = 0x4,
    kTextFormatSize = 0x8,
    kTextFormatMaterial = 0x10,
    // An image quad drawn in place of the tag.
    kTextFormatImage = 0x20,
    // Ends the latest open change.
    kTextFormatClosing = 0x8000
};

struct TextFormatChange
{
    // The index of the tag's "<" in the string.
    int32_t position = 0;
    // The code units of the tag, "<" through ">"; 0 for the implicit end of an image.
    int32_t length = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t size = 0;
    int32_t material = 0;
    // An image's rectangle in its material's texture.
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    uint32_t flags = 0;
};
