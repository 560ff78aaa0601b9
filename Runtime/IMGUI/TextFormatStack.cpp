#include "Runtime/IMGUI/TextFormatStack.h"

void TextFormatStack::Init(ColorRGBA32 color, int32_t size, int32_t style)
{
    m_Entries.clear();
    TextFormatEntry entry;
    entry.style = style;
    entry.color = color;
    entry.size = size;
    m_Entries.push_back(entry);
}

void TextFormatStack::Apply(const TextFormatChange& change)
{
    if (m_Entries.empty())
        Init(ColorRGBA32(255, 255, 255, 255), 0, 0);
    if ((change.flags & kTextFormatClosing) != 0)
    {
        if (m_Entries.size() > 1)
            m_Entries.pop_back();
        return;
    }
    TextFormatEntry entry = m_Entries.back();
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
    m_Entries.push_back(entry);
}
