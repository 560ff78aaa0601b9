#pragma once
// The header fields of one HTTP response as the platform hands them to a web request: the
// lines of the response as they arrive, collected into fields. A field named twice (names
// compared without case) keeps its first place and spelling, its values joined by ", ";
// a line that begins with a blank continues the field before it. The text is one line
// "Name: value" ending in a line feed per field, with no status line.
//
// The server decides how much it sends: a response whose header lines add up to more than
// kMaxHTTPResponseHeaderBytes is refused rather than kept.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace apple
{
inline constexpr size_t kMaxHTTPResponseHeaderBytes = 256 * 1024;

class HTTPResponseHeaders
{
public:
    // Forgets the fields: a new response begins (after a redirect, a challenge or an
    // informational response).
    void Clear();
    // One line as received, with or without its line end. A status line ("HTTP/...") begins
    // a new response; a line without a colon is no field and is skipped. False when the
    // response's header lines exceed the limit; the fields are then left as they were.
    bool AddLine(const char* line, size_t length);

    const std::vector<std::pair<std::string, std::string>>& GetFields() const { return m_Fields; }
    // "Name: value\n" per field, in order.
    std::string GetText() const;

private:
    std::vector<std::pair<std::string, std::string>> m_Fields;
    size_t m_ReceivedBytes = 0;
};
} // namespace apple
