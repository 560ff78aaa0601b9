/*
 * Builds property-list values and reads them from JSON text. The Make functions set the kind and
 * the fields that belong to it, leaving the others at their defaults. ParsePropertyListJson checks
 * the size, then runs a reader that walks the text once with a single position, m_At, shared by
 * its methods. Each grammar method starts on the first character of its item and leaves m_At just
 * past it; on a fault it returns false, the callers pass that up, and m_At shows where reading
 * stopped.
 */
#include "platform/apple/PropertyList.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace apple
{
PropertyListValue PropertyListValue::MakeDictionary()
{
    PropertyListValue v;
    v.kind = Kind::Dictionary;
    return v;
}

PropertyListValue PropertyListValue::MakeArray()
{
    PropertyListValue v;
    v.kind = Kind::Array;
    return v;
}

PropertyListValue PropertyListValue::MakeString(std::string text)
{
    PropertyListValue v;
    v.kind = Kind::String;
    v.text = std::move(text);
    return v;
}

PropertyListValue PropertyListValue::MakeData(std::vector<uint8_t> bytes)
{
    PropertyListValue v;
    v.kind = Kind::Data;
    v.data = std::move(bytes);
    return v;
}

PropertyListValue PropertyListValue::MakeDate(double secondsSinceReferenceDate)
{
    PropertyListValue v;
    v.kind = Kind::Date;
    v.number = secondsSinceReferenceDate;
    return v;
}

// Fills both integer and number, so readers of either field agree. Above 2^53 the double rounds:
// 9007199254740993 is kept exactly in integer but becomes 9007199254740992 in number.
PropertyListValue PropertyListValue::MakeNumber(const std::string& typeCode, int64_t value)
{
    PropertyListValue v;
    v.kind = Kind::Number;
    v.text = typeCode;
    v.integer = value;
    v.number = (double)value;
    return v;
}

PropertyListValue PropertyListValue::MakeBool(bool value)
{
    return MakeNumber("c", value ? 1 : 0);
}

// The type code takes part in the defaulted comparison, so MakeInt(1) and MakeInteger(1) are not
// equal.
PropertyListValue PropertyListValue::MakeInt(int32_t value)
{
    return MakeNumber("i", value);
}

PropertyListValue PropertyListValue::MakeInteger(int64_t value)
{
    return MakeNumber("q", value);
}

// Only number carries the value; integer stays 0, so a reader must look at the type code first.
// Widening is exact, which means that 0.1f does not equal the double 0.1.
PropertyListValue PropertyListValue::MakeFloat(float value)
{
    PropertyListValue v = MakeNumber("f", 0);
    v.number = value;
    return v;
}

PropertyListValue PropertyListValue::MakeDouble(double value)
{
    PropertyListValue v = MakeNumber("d", 0);
    v.number = value;
    return v;
}

// A linear search in entry order. A value that is no dictionary normally has no entries and gives
// null. The pointer refers into entries, so a Set that adds a key can invalidate it.
const PropertyListValue* PropertyListValue::Find(const std::string& key) const
{
    for (const auto& entry : entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

// Replacing keeps the entry's old place. The JSON reader stores through here, so
// {"a":1,"b":2,"a":3} yields a = 3, then b = 2: the last duplicate wins, in the first one's
// position.
void PropertyListValue::Set(const std::string& key, PropertyListValue value)
{
    for (auto& entry : entries)
        if (entry.first == key)
        {
            entry.second = std::move(value);
            return;
        }
    entries.emplace_back(key, std::move(value));
}

namespace
{
// A recursive-descent reader of one JSON text; the first fault stops it with its message.
class PropertyListJsonReader
{
public:
    // Keeps a reference to the text, which must outlive the reader.
    explicit PropertyListJsonReader(const std::string& text) : m_Text(text) {}

    bool Read(PropertyListValue& value)
    {
        SkipSpace();
        if (!Value(value, 1))
            return false;
        SkipSpace();
        // One text holds exactly one value, so "1 2" is refused at byte 2.
        if (m_At != m_Text.size())
            return Fail("text after the value");
        return true;
    }

    const std::string& Problem() const { return m_Problem; }
    // After a failure, the zero-based byte at which reading stopped.
    size_t Offset() const { return m_At; }

private:
    // Returns false in every case, so that a caller can record the fault and leave in one
    // statement. A message already set is not replaced.
    bool Fail(const char* problem)
    {
        if (m_Problem.empty())
            m_Problem = problem;
        return false;
    }

    // Skips just the four characters JSON counts as white space; others, such as a form feed, end
    // up as faults.
    void SkipSpace()
    {
        while (m_At < m_Text.size() &&
               (m_Text[m_At] == ' ' || m_Text[m_At] == '\t' || m_Text[m_At] == '\n' || m_Text[m_At] == '\r'))
            ++m_At;
    }

    // Stops on the first character that differs, so "trux" fails at byte 3. What follows the word
    // is left to the caller: in "truex" the x is refused as text after the value.
    bool Literal(const char* word)
    {
        for (size_t i = 0; word[i] != 0; ++i, ++m_At)
            if (m_At >= m_Text.size() || m_Text[m_At] != word[i])
                return Fail("an unknown word");
        return true;
    }

    // Picks the method from the first character; callers have already skipped white space. The
    // outermost value has depth 1 and an element is one deeper than its container, which bounds
    // the recursion. So 64 nested arrays pass if the innermost is empty, while a number inside it
    // would be at depth 65 and is refused.
    bool Value(PropertyListValue& value, int depth)
    {
        if (depth > kPropertyListMaxDepth)
            return Fail("values nested too deep");
        if (m_At >= m_Text.size())
            return Fail("a value missing");
        switch (m_Text[m_At])
        {
        case '{':
            return Object(value, depth);
        case '[':
            return List(value, depth);
        case '"':
            // The value is made first and its text then filled in place. A fault can leave it half
            // read, which is harmless as the outer function discards it.
            value = PropertyListValue::MakeString(std::string());
            return String(value.text);
        case 't':
            value = PropertyListValue::MakeBool(true);
            return Literal("true");
        case 'f':
            value = PropertyListValue::MakeBool(false);
            return Literal("false");
        case 'n':
            value = PropertyListValue();
            return Literal("null");
        default:
            // Any other character lands here too, and Number reports it as unexpected unless it
            // starts a number.
            return Number(value);
        }
    }

    bool Object(PropertyListValue& value, int depth)
    {
        value = PropertyListValue::MakeDictionary();
        ++m_At;
        SkipSpace();
        // An empty object is settled before the loop, because the loop insists on a key.
        if (m_At < m_Text.size() && m_Text[m_At] == '}')
        {
            ++m_At;
            return true;
        }
        for (;;)
        {
            SkipSpace();
            if (m_At >= m_Text.size() || m_Text[m_At] != '"')
                return Fail("a key that is no text");
            std::string key;
            if (!String(key))
                return false;
            SkipSpace();
            if (m_At >= m_Text.size() || m_Text[m_At] != ':')
                return Fail("a key without its value");
            ++m_At;
            SkipSpace();
            PropertyListValue element;
            if (!Value(element, depth + 1))
                return false;
            value.Set(key, std::move(element));
            SkipSpace();
            if (m_At < m_Text.size() && m_Text[m_At] == ',')
            {
                // After a comma the loop demands another key, so the trailing comma in {"a":1,} is
                // refused at the closing brace.
                ++m_At;
                continue;
            }
            if (m_At < m_Text.size() && m_Text[m_At] == '}')
            {
                ++m_At;
                return true;
            }
            return Fail("an object not closed");
        }
    }

    // Works like Object without keys. In [1,] the value after the comma starts with the bracket,
    // which Number refuses as an unexpected character.
    bool List(PropertyListValue& value, int depth)
    {
        value = PropertyListValue::MakeArray();
        ++m_At;
        SkipSpace();
        if (m_At < m_Text.size() && m_Text[m_At] == ']')
        {
            ++m_At;
            return true;
        }
        for (;;)
        {
            SkipSpace();
            PropertyListValue element;
            if (!Value(element, depth + 1))
                return false;
            value.elements.push_back(std::move(element));
            SkipSpace();
            if (m_At < m_Text.size() && m_Text[m_At] == ',')
            {
                ++m_At;
                continue;
            }
            if (m_At < m_Text.size() && m_Text[m_At] == ']')
            {
                ++m_At;
                return true;
            }
            return Fail("an array not closed");
        }
    }

    bool Hex4(uint32_t& unit)
    {
        // m_At never passes the size, so the subtraction cannot wrap; comparing what is left
        // avoids reading beyond the end.
        if (m_Text.size() - m_At < 4)
            return Fail("an escape cut short");
        unit = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = m_Text[m_At++];
            // Each digit moves the earlier ones up four bits: 00e9 builds 0, 0, 0xE, then 0xE9.
            unit <<= 4;
            if (c >= '0' && c <= '9')
                unit |= (uint32_t)(c - '0');
            else if (c >= 'a' && c <= 'f')
                unit |= (uint32_t)(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                unit |= (uint32_t)(c - 'A' + 10);
            else
                return Fail("an escape that is no hexadecimal");
        }
        return true;
    }

    // Writes one to four bytes depending on the size of the code. 0x20AC takes three: 0xE0 | 2,
    // 0x80 | 2 and 0x80 | 0x2C, that is E2 82 AC. The code must be no surrogate, which String has
    // ruled out before calling.
    static void AppendUtf8(std::string& out, uint32_t code)
    {
        if (code < 0x80)
            out += (char)code;
        else if (code < 0x800)
        {
            out += (char)(0xC0 | (code >> 6));
            out += (char)(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            out += (char)(0xE0 | (code >> 12));
            out += (char)(0x80 | ((code >> 6) & 0x3F));
            out += (char)(0x80 | (code & 0x3F));
        }
        else
        {
            out += (char)(0xF0 | (code >> 18));
            out += (char)(0x80 | ((code >> 12) & 0x3F));
            out += (char)(0x80 | ((code >> 6) & 0x3F));
            out += (char)(0x80 | (code & 0x3F));
        }
    }

    // One UTF-8 sequence copied whole; overlong forms, surrogates and cut sequences refused.
    bool Utf8Sequence(std::string& out)
    {
        const uint8_t lead = (uint8_t)m_Text[m_At];
        size_t length = 0;
        uint32_t code = 0;
        // The lead byte gives the length and the top bits of the code. C0 and C1 could only start
        // overlong forms and F5 upwards would pass 0x10FFFF, so they fall through to the refusal,
        // as do stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, code = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, code = lead & 0x07;
        else
            return Fail("text that is no UTF-8");
        if (m_Text.size() - m_At < length)
            return Fail("text that is no UTF-8");
        for (size_t i = 1; i < length; ++i)
        {
            const uint8_t next = (uint8_t)m_Text[m_At + i];
            if ((next & 0xC0) != 0x80)
                return Fail("text that is no UTF-8");
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length, indexed by length. E0 80 80 decodes to 0,
        // below 0x800, and is refused as overlong.
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return Fail("text that is no UTF-8");
        out.append(m_Text, m_At, length);
        // Moved only once the sequence is accepted, so a fault is reported at its lead byte.
        m_At += length;
        return true;
    }

    // Starts on the opening quote and appends the decoded text to out, which callers pass in
    // empty. Unescaped bytes are copied, those from 0x80 up only after the UTF-8 check.
    bool String(std::string& out)
    {
        ++m_At;
        while (m_At < m_Text.size())
        {
            const char c = m_Text[m_At];
            if (c == '"')
            {
                ++m_At;
                return true;
            }
            // JSON wants control characters escaped, so a raw line break or tab inside a text is a
            // fault.
            if ((uint8_t)c < 0x20)
                return Fail("a control character in a text");
            if ((uint8_t)c >= 0x80)
            {
                if (!Utf8Sequence(out))
                    return false;
                continue;
            }
            ++m_At;
            if (c != '\\')
            {
                out += c;
                continue;
            }
            // A backslash as the last byte leaves the loop and is reported as a text not closed.
            if (m_At >= m_Text.size())
                break;
            const char e = m_Text[m_At++];
            switch (e)
            {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
            {
                uint32_t unit = 0;
                if (!Hex4(unit))
                    return false;
                // A low surrogate has meaning only after a high one, so meeting it first is a
                // fault.
                if (unit >= 0xDC00 && unit <= 0xDFFF)
                    return Fail("a lone surrogate");
                if (unit >= 0xD800 && unit <= 0xDBFF)
                {
                    uint32_t low = 0;
                    if (m_Text.size() - m_At < 2 || m_Text[m_At] != '\\' || m_Text[m_At + 1] != 'u')
                        return Fail("a lone surrogate");
                    m_At += 2;
                    if (!Hex4(low))
                        return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return Fail("a lone surrogate");
                    // Each half carries ten bits. For D83D DE00 that is 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600; the largest pair gives 0x10FFFF, so four UTF-8 bytes are
                    // enough.
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, unit);
                break;
            }
            default:
                return Fail("an unknown escape");
            }
        }
        return Fail("a text not closed");
    }

    // Returns false without setting a problem, so the caller can give the message that fits its
    // place.
    bool Digits()
    {
        const size_t start = m_At;
        while (m_At < m_Text.size() && m_Text[m_At] >= '0' && m_Text[m_At] <= '9')
            ++m_At;
        return m_At > start;
    }

    bool Number(PropertyListValue& value)
    {
        const size_t start = m_At;
        if (m_At < m_Text.size() && m_Text[m_At] == '-')
            ++m_At;
        // A leading zero stands alone: of 01 only the 0 is taken, and the 1 is then refused by
        // whoever reads on.
        if (m_At < m_Text.size() && m_Text[m_At] == '0')
            ++m_At;
        else if (!Digits())
            return Fail("an unexpected character");
        // A point or an exponent makes the number a double even if its value is whole: 1.0 and 1e2
        // get code "d", 100 gets "q".
        bool whole = true;
        if (m_At < m_Text.size() && m_Text[m_At] == '.')
        {
            ++m_At;
            whole = false;
            if (!Digits())
                return Fail("a number without digits after its point");
        }
        if (m_At < m_Text.size() && (m_Text[m_At] == 'e' || m_Text[m_At] == 'E'))
        {
            ++m_At;
            whole = false;
            if (m_At < m_Text.size() && (m_Text[m_At] == '+' || m_Text[m_At] == '-'))
                ++m_At;
            if (!Digits())
                return Fail("a number without digits in its exponent");
        }
        const std::string digits = m_Text.substr(start, m_At - start);
        if (whole)
        {
            errno = 0;
            const long long integer = std::strtoll(digits.c_str(), nullptr, 10);
            // An integer outside 64 bits is not refused but falls through to the double:
            // 9223372036854775808 becomes about 9.22e18 with code "d".
            if (errno == 0)
            {
                value = PropertyListValue::MakeInteger(integer);
                return true;
            }
        }
        errno = 0;
        const double real = std::strtod(digits.c_str(), nullptr);
        // An overflow such as 1e400 gives infinity and is refused; a value too small for a double
        // is accepted as zero or nearly so.
        if (!std::isfinite(real))
            return Fail("a number out of range");
        value = PropertyListValue::MakeDouble(real);
        return true;
    }

    const std::string& m_Text;
    size_t m_At = 0;
    std::string m_Problem;
};
} // namespace

bool ParsePropertyListJson(const std::string& text, const std::string& name, PropertyListValue& value,
                           std::string& error)
{
    // Checked before parsing, so oversized text costs no work; exactly 65536 bytes still pass.
    if (text.size() > kPropertyListJsonMaxBytes)
    {
        error = name + ": " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kPropertyListJsonMaxBytes) + " a payload may have";
        return false;
    }
    PropertyListJsonReader reader(text);
    // Read into a local, so the caller's value changes only on success.
    PropertyListValue read;
    if (!reader.Read(read))
    {
        // For "[1 2]" the message after the name is "an array not closed at byte 3".
        error = name + ": " + reader.Problem() + " at byte " + std::to_string(reader.Offset());
        return false;
    }
    value = std::move(read);
    return true;
}
} // namespace apple
