/*
 * Every entry is a full copy of the format around it with one change applied, so closing a tag
 * only has to drop the top entry.
 */
#include "Runtime/IMGUI/TextFormatStack.h"

void TextFormatStack::Init(ColorRGBA32 color, int32_t size, int32_t style)
{
    m_Spill.clear();
    m_Depth = 0;
    TextFormatEntry entry;
    entry.style = style;
    entry.color = color;
    entry.size = size;
    Push(entry);
}

void TextFormatStack::Push(const TextFormatEntry& entry)
{
    if (m_Depth < kInlineDepth)
        m_Inline[m_Depth] = entry;
    else
        m_Spill.push_back(entry);
    ++m_Depth;
}

void TextFormatStack::Apply(const TextFormatChange& change)
{
    // Top on an empty stack would wrap its unsigned index, so a base entry is made first.
    if (m_Depth == 0)
        Init(ColorRGBA32(255, 255, 255, 255), 0, 0);
    if ((change.flags & kTextFormatClosing) != 0)
    {
        if (m_Depth > 1)
        {
            // Tested before the depth falls: at depth 9 the top lies in the spill, at depth 8 it
            // is inline and the next Push overwrites it.
            if (m_Depth > kInlineDepth)
                m_Spill.pop_back();
            --m_Depth;
        }
        return;
    }
    TextFormatEntry entry = Top();
    if ((change.flags & kTextFormatBold) != 0)
        entry.style |= 1;
    if ((change.flags & kTextFormatItalic) != 0)
        entry.style |= 2;
    if ((change.flags & kTextFormatColor) != 0)
        entry.color = change.color;
    if ((change.flags & kTextFormatSize) != 0)
        entry.size = change.size;
    if ((change.flags & kTextFormatMaterial) != 0)
        entry.material = change.material;
    Push(entry);
}
