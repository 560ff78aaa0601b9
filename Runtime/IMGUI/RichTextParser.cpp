#include "Runtime/IMGUI/RichTextParser.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Runtime/Core/Containers/ScratchArray.h"
#include "Runtime/IMGUI/UTF16String.h"

namespace
{
// In the order they are tried; the last four are only attribute names of the image tag.
enum RichTextTag
{
    kRichTextBold,
    kRichTextItalic,
    kRichTextColor,
    kRichTextSize,
    kRichTextMaterial,
    kRichTextQuad,
    kRichTextX,
    kRichTextY,
    kRichTextWidth,
    kRichTextHeight,
    kRichTextTagCount
};
const char* const kRichTextTagNames[kRichTextTagCount] = {"b", "i", "color", "size", "material",
                                                          "quad", "x", "y", "width", "height"};

struct RichTextColorName
{
    const char* name;
    uint8_t r, g, b, a;
};
const RichTextColorName kRichTextColorNames[] = {
    {"red", 255, 0, 0, 255},          {"cyan", 0, 255, 255, 255},      {"blue", 0, 0, 255, 255},
    {"darkblue", 0, 0, 160, 255},     {"lightblue", 173, 216, 230, 255}, {"purple", 128, 0, 128, 255},
    {"yellow", 255, 255, 0, 255},     {"lime", 0, 255, 0, 255},        {"fuchsia", 255, 0, 255, 255},
    {"white", 255, 255, 255, 255},    {"silver", 192, 192, 192, 255},  {"grey", 128, 128, 128, 255},
    {"black", 0, 0, 0, 255},          {"orange", 255, 165, 0, 255},    {"brown", 165, 42, 42, 255},
    {"maroon", 128, 0, 0, 255},       {"green", 0, 128, 0, 255},       {"olive", 128, 128, 0, 255},
    {"navy", 0, 0, 128, 255},         {"teal", 0, 128, 128, 255},      {"aqua", 0, 255, 255, 255},
    {"magenta", 255, 0, 255, 255},
};

char LowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

// Reads the text's units by their low 8 bits; positions past the end hold no character.
class MarkupReader
{
public:
    explicit MarkupReader(const UTF16String& text) : m_Text(text.text()), m_Length(text.length()) {}

    int32_t Length() const { return m_Length; }
    // The unit's low 8 bits; -1 past the end.
    int At(int32_t position) const
    {
        return position >= 0 && position < m_Length ? (int)(uint8_t)(m_Text[position] & 0xFF) : -1;
    }
    bool NameAt(int32_t position, const char* name) const
    {
        for (; *name != '\0'; ++name, ++position)
        {
            const int c = At(position);
            if (c < 0 || LowerASCII((char)c) != *name)
                return false;
        }
        return true;
    }
    // A value from "=" at q up to ">" or the end (or a space in attribute mode); q is left on
    // the character that stopped it. Without "=" the value is empty and q stays.
    std::string Value(int32_t& q, bool attribute) const
    {
        std::string value;
        if (At(q) != '=')
            return value;
        ++q;
        for (int c = At(q); c >= 0 && c != '>' && !(attribute && c == ' '); c = At(++q))
            value.push_back((char)c);
        if (value.size() > 2 && (value.front() == '\'' || value.front() == '"') && value.front() == value.back())
            value = value.substr(1, value.size() - 2);
        return value;
    }

private:
    const uint16_t* m_Text;
    int32_t m_Length;
};

int HexDigitValue(uint8_t c)
{
    if (c < ':')
        return c - 48;
    if (c <= 'Z')
        return c - 55;
    return c - 87;
}

uint8_t HexPair(uint8_t first, uint8_t second)
{
    return (uint8_t)((HexDigitValue(first) * 16) | HexDigitValue(second));
}

ColorRGBA32 ParseColorValue(std::string value)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    if (!value.empty() && value[0] == '#')
    {
        if (value.size() == 4 || value.size() == 5)
        {
            std::string doubled = "#";
            for (size_t i = 1; i < value.size(); ++i)
                doubled.append(2, value[i]);
            value = doubled;
        }
        const auto* d = reinterpret_cast<const uint8_t*>(value.data());
        if (value.size() == 7)
            return ColorRGBA32(HexPair(d[1], d[2]), HexPair(d[3], d[4]), HexPair(d[5], d[6]), 255);
        if (value.size() == 9)
            return ColorRGBA32(HexPair(d[1], d[2]), HexPair(d[3], d[4]), HexPair(d[5], d[6]), HexPair(d[7], d[8]));
        return white;
    }
    for (const RichTextColorName& named : kRichTextColorNames)
    {
        const char* name = named.name;
        size_t i = 0;
        while (i < value.size() && name[i] != '\0' && LowerASCII(value[i]) == name[i])
            ++i;
        if (i == value.size() && name[i] == '\0')
            return ColorRGBA32(named.r, named.g, named.b, named.a);
    }
    return white;
}

// As a C integer reading does: leading blanks, a sign, digits; 0 without any. Values beyond
// 32 bits are held at the nearest end.
int32_t ParseIntegerValue(const std::string& value)
{
    const long long parsed = std::strtoll(value.c_str(), nullptr, 10);
    return (int32_t)std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, parsed));
}

// The field keeps its value when the text does not start with a number.
void ParseFloatValue(const std::string& value, float& field)
{
    const char* start = value.c_str();
    char* end = nullptr;
    const float parsed = std::strtof(start, &end);
    if (end != start)
        field = parsed;
}

int32_t ScaledSize(int32_t size, float scale)
{
    const double scaled = std::floor((double)size * (double)scale + 0.5);
    if (!(scaled >= (double)INT_MIN))
        return scaled > 0.0 ? INT_MAX : 0;
    return scaled > (double)INT_MAX ? INT_MAX : (int32_t)scaled;
}

// The tag at p: its index and where its name ended; false when none starts there.
bool ReadTag(const MarkupReader& reader, int32_t p, bool& closing, int& tag, int32_t& end, bool& hasValue,
             bool& hasAttributes)
{
    if (reader.At(p) != '<' || reader.At(p + 1) < 0)
        return false;
    closing = reader.At(p + 1) == '/';
    const int32_t nameStart = closing ? p + 2 : p + 1;
    for (int index = 0; index < kRichTextTagCount; ++index)
    {
        const char* name = kRichTextTagNames[index];
        if (!reader.NameAt(nameStart, name))
            continue;
        const int32_t e = nameStart + (int32_t)std::char_traits<char>::length(name);
        const int next = reader.At(e);
        hasValue = !closing && next == '=';
        hasAttributes = index == kRichTextQuad && next == ' ';
        if (hasValue || hasAttributes || next == '>')
        {
            tag = index;
            end = e;
            return true;
        }
    }
    return false;
}

// The image tag's attributes from q up to ">" or the end; q is left there.
void ReadQuadAttributes(const MarkupReader& reader, int32_t& q, TextFormatChange& change)
{
    while (q < reader.Length() && reader.At(q) != '>')
    {
        int attribute = -1;
        int32_t afterName = q;
        for (int index = 0; index < kRichTextTagCount && attribute < 0; ++index)
        {
            const char* name = kRichTextTagNames[index];
            const int32_t e = q + (int32_t)std::char_traits<char>::length(name);
            if (reader.NameAt(q, name) && reader.At(e) == '=')
            {
                attribute = index;
                afterName = e;
            }
        }
        if (attribute < 0)
        {
            ++q;
            continue;
        }
        q = afterName;
        const std::string value = reader.Value(q, true);
        switch (attribute)
        {
        case kRichTextColor:
            change.flags |= kTextFormatColor;
            change.color = ParseColorValue(value);
            break;
        case kRichTextSize:
            change.flags |= kTextFormatSize;
            change.size = ParseIntegerValue(value);
            break;
        case kRichTextMaterial:
            change.flags |= kTextFormatMaterial;
            change.material = ParseIntegerValue(value);
            break;
        case kRichTextX:
            ParseFloatValue(value, change.x);
            break;
        case kRichTextY:
            ParseFloatValue(value, change.y);
            break;
        case kRichTextWidth:
            ParseFloatValue(value, change.width);
            break;
        case kRichTextHeight:
            ParseFloatValue(value, change.height);
            break;
        default:
            break;
        }
    }
}

// Every end record closes the latest open record of the same flags.
bool IsBalanced(const TextFormatChange* changes, size_t count)
{
    // The open records on the stack for a text of a few tags (one laid out every frame, say);
    // never deeper than the records.
    ScratchArray<uint32_t, 32> open(count);
    size_t depth = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t flags = changes[i].flags;
        if ((flags & kTextFormatClosing) == 0)
        {
            open[depth++] = flags;
            continue;
        }
        if (depth == 0 || open[depth - 1] != (flags & ~(uint32_t)kTextFormatClosing))
            return false;
        --depth;
    }
    return depth == 0;
}
} // namespace

void ParseRichText(const UTF16String& text, dynamic_array<TextFormatChange>& changes, float scale)
{
    const size_t first = changes.size();
    const MarkupReader reader(text);
    for (int32_t p = 0; p < reader.Length();)
    {
        bool closing = false, hasValue = false, hasAttributes = false;
        int tag = 0;
        int32_t q = p;
        if (!ReadTag(reader, p, closing, tag, q, hasValue, hasAttributes))
        {
            ++p;
            continue;
        }
        TextFormatChange change;
        change.flags = kTextFormatClosing;
        const uint32_t bit = tag <= kRichTextQuad ? 1u << tag : 0u;
        if (closing)
        {
            change.flags = kTextFormatClosing | bit;
            // An end tag carries nothing; its attributes are passed over.
            TextFormatChange ignored;
            if (hasAttributes)
                ReadQuadAttributes(reader, q, ignored);
        }
        else if (tag == kRichTextQuad)
        {
            change.flags = bit;
            ReadQuadAttributes(reader, q, change);
        }
        else
        {
            // Bold and italic take no value, and tags named after image attributes act as end
            // records: for them the tag ends where its name does.
            if (bit != 0)
                change.flags = bit;
            if (tag == kRichTextColor)
                change.color = ParseColorValue(reader.Value(q, false));
            else if (tag == kRichTextSize)
                change.size = ScaledSize(ParseIntegerValue(reader.Value(q, false)), scale);
            else if (tag == kRichTextMaterial)
                change.material = ParseIntegerValue(reader.Value(q, false));
        }
        change.position = p;
        change.length = q - p + 1;
        changes.push_back(change);
        if (!closing && tag == kRichTextQuad)
        {
            TextFormatChange end = change;
            end.flags |= kTextFormatClosing;
            end.length = 0;
            changes.push_back(end);
        }
        p = q + 1;
    }
    if (!IsBalanced(changes.data() + first, changes.size() - first))
        changes.resize_uninitialized(first);
}
