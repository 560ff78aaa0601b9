#pragma once
// The styles open at a point of a rich text: one entry per open change, the top entry being the
// current format. The fonts' character requests and the text layout walk a string's changes
// through it. The first few entries live in the stack itself: a text laid out every frame
// (a clock, a score) walks its changes without touching the heap; deeper markup spills over.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/IMGUI/TextFormatChange.h"

struct TextFormatEntry
{
    // 1 bold, 2 italic.
    int32_t style = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    // Pixels; 0 is the font's own size.
    int32_t size = 0;
    // The index of the material that draws the text.
    int32_t material = 0;
};

class TextFormatStack
{
public:
    TextFormatStack() : m_Spill(kMemFont) {}
    TextFormatStack(const TextFormatStack&) = delete;
    TextFormatStack& operator=(const TextFormatStack&) = delete;

    // One entry: the colour, the size and the style, material 0.
    void Init(ColorRGBA32 color, int32_t size, int32_t style);
    // A closing change removes the top entry, unless only the first is left (it stays: a
    // stray closing change must not leave the walk without a format). Any other change puts a
    // copy of the top entry on top with the change's bold, italic, colour, size and material
    // applied as its flags say.
    void Apply(const TextFormatChange& change);

    const TextFormatEntry& Top() const { return At(m_Depth - 1); }
    size_t Depth() const { return m_Depth; }

private:
    static constexpr size_t kInlineDepth = 8;

    const TextFormatEntry& At(size_t index) const
    {
        return index < kInlineDepth ? m_Inline[index] : m_Spill[index - kInlineDepth];
    }
    void Push(const TextFormatEntry& entry);

    TextFormatEntry m_Inline[kInlineDepth];
    // The entries beyond the inline ones.
    dynamic_array<TextFormatEntry> m_Spill;
    // Never 0 once initialised.
    size_t m_Depth = 0;
};
