/*
 * Gathers a response's header lines into an ordered list of name and value pairs and keeps a
 * running byte count to enforce the size limit. Lines must be added in arrival order, because a
 * status line discards what came before it and other lines build on the fields already held.
 */
#include "platform/apple/HTTPResponseHeaders.h"

#include <strings.h>

#include <string_view>

namespace apple
{
namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The view need not end in a zero, so its length bounds the comparison, and unequal sizes are
// ruled out first.
bool SameName(const std::string& a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), b.size()) == 0;
}
} // namespace

void HTTPResponseHeaders::Clear()
{
    m_Fields.clear();
    m_ReceivedBytes = 0;
}

bool HTTPResponseHeaders::AddLine(const char* data, size_t length)
{
    // Written as a subtraction so that a huge length cannot overflow a sum; the count never passes
    // the limit, so the difference cannot wrap.
    if (length > kMaxHTTPResponseHeaderBytes - m_ReceivedBytes)
        return false;
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/")
    {
        Clear();
        m_ReceivedBytes = length;
        return true;
    }
    // Counted with its line end and before the skips below, so a line that yields no field still
    // uses up the limit.
    m_ReceivedBytes += length;
    if (line.empty())
        return true;
    if (IsBlank(line.front()))
    {
        // An old-style folded line continues the value of the field before it.
        std::string_view more = TrimBlanks(line);
        if (!m_Fields.empty() && !more.empty())
        {
            std::string& value = m_Fields.back().second;
            if (!value.empty())
                value += ' ';
            value.append(more);
        }
        return true;
    }
    // The first colon divides, so "Time: 10:20" keeps the value "10:20".
    size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return true;
    std::string_view name = TrimBlanks(line.substr(0, colon));
    std::string_view value = TrimBlanks(line.substr(colon + 1));
    if (name.empty())
        return true;
    for (auto& field : m_Fields)
        if (SameName(field.first, name))
        {
            field.second += ", ";
            field.second.append(value);
            return true;
        }
    m_Fields.emplace_back(std::string(name), std::string(value));
    return true;
}

std::string HTTPResponseHeaders::GetText() const
{
    std::string text;
    for (const auto& [name, value] : m_Fields)
    {
        text += name;
        text += ": ";
        text += value;
        text += '\n';
    }
    return text;
}
} // namespace apple
