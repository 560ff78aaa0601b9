/*
 * Scans the source once, token by token, without building a syntax tree. A qualifier word sets a
 * pending kind, each identifier after it becomes the candidate name, and an opening parenthesis
 * turns the two into a result. SkipIgnored is asked first at every position, so words inside
 * comments, literals and attributes never reach that logic.
 */
#include "platform/metal/MetalLibrarySource.h"

namespace mtl
{
namespace
{
bool IsIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// Past the end of a comment, literal or attribute that starts at i; i itself otherwise.
size_t SkipIgnored(std::string_view text, size_t i)
{
    // The caller must pass i below n, because text[i] is read unchecked.
    size_t n = text.size();
    // Every character of a source comes here: one that starts nothing is let through before
    // any comparison.
    const char first = text[i];
    if (first != '/' && first != '[' && first != '"' && first != '\'')
        return i;
    if (text.compare(i, 2, "//") == 0)
    {
        size_t end = text.find('\n', i);
        return end == std::string_view::npos ? n : end + 1;
    }
    if (text.compare(i, 2, "/*") == 0)
    {
        size_t end = text.find("*/", i + 2);
        return end == std::string_view::npos ? n : end + 2;
    }
    // A single bracket is no attribute and falls through to the end, to be read as ordinary
    // punctuation.
    if (text.compare(i, 2, "[[") == 0)
    {
        size_t end = text.find("]]", i + 2);
        return end == std::string_view::npos ? n : end + 2;
    }
    if (text[i] == '"' || text[i] == '\'')
    {
        char quote = text[i];
        size_t j = i + 1;
        // A backslash steps over the character after it, so an escaped quote does not close the
        // literal. That step can carry j past n, which is why the return tests j again. A newline
        // ends an unclosed literal, so the damage stays on its line.
        while (j < n && text[j] != quote && text[j] != '\n')
            j += text[j] == '\\' ? 2 : 1;
        return j < n ? j + 1 : n;
    }
    return i;
}

// A qualifier that starts a declaration lasts at most this many tokens before its name.
const int kDeclarationTokens = 64;
} // namespace

std::vector<std::pair<std::string, FunctionType>> FindEntryPoints(std::string_view source)
{
    std::vector<std::pair<std::string, FunctionType>> found;
    FunctionType pending = (FunctionType)0;
    std::string_view lastName;
    int tokensLeft = 0;

    size_t i = 0;
    size_t n = source.size();
    while (i < n)
    {
        size_t skipped = SkipIgnored(source, i);
        if (skipped != i)
        {
            i = skipped;
            continue;
        }
        char c = source[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
        {
            ++i;
            continue;
        }
        // Each punctuation character or lone digit counts as a token. The 64th token after the
        // qualifier brings the count to 0 and is still accepted; the 65th drops the qualifier.
        if (pending != 0 && --tokensLeft < 0)
            pending = (FunctionType)0;
        if (IsIdentifierStart(c))
        {
            size_t start = i;
            while (i < n && IsIdentifierChar(source[i]))
                ++i;
            std::string_view word = source.substr(start, i - start);
            FunctionType qualifier = word == "vertex"     ? kFunctionTypeVertex
                                     : word == "fragment" ? kFunctionTypeFragment
                                     : word == "kernel"   ? kFunctionTypeKernel
                                                          : (FunctionType)0;
            if (qualifier != 0)
            {
                pending = qualifier;
                lastName = std::string_view();
                tokensLeft = kDeclarationTokens;
            }
            else
                lastName = word;
            continue;
        }
        if (pending != 0)
        {
            if (c == '(')
            {
                // In "vertex Out vs_main(" the candidate is first Out, then vs_main, which is
                // recorded. The name is copied, so the result does not depend on the source
                // staying alive.
                if (!lastName.empty())
                    found.emplace_back(std::string(lastName), pending);
                pending = (FunctionType)0;
            }
            else if (c == ';' || c == '{' || c == '}')
                pending = (FunctionType)0;
        }
        // Punctuation clears the candidate, so only an identifier directly before the parenthesis
        // counts. Spaces and comments in between do not clear it.
        lastName = std::string_view();
        ++i;
    }
    return found;
}
} // namespace mtl
