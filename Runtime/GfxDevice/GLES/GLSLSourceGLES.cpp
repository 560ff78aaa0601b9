#include "Runtime/GfxDevice/GLES/GLSLSourceGLES.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GLSLUtilities.h"

namespace
{
const char kEndif[] = "#endif";
const char kIf[] = "#if";
// The "#endif" directive and the character after it.
const size_t kEndifAndFollower = sizeof(kEndif);
} // namespace

std::string ExtractShaderSection(const char* name, const std::string& text, std::string* remainder)
{
    if (name == nullptr)
        return std::string();
    const std::string marker = std::string("#ifdef ") + name;
    const size_t start = text.find(marker);
    if (start == std::string::npos)
        return std::string();
    const size_t sectionStart = start + marker.size();

    // Depth counting over the directives that follow; "#if" also finds "#ifdef" and
    // "#ifndef". The next "#if" is looked for again only once the walk has passed it, so a
    // long run of "#endif" lines costs no rescans of the rest of the text.
    int depth = 1;
    size_t position = sectionStart;
    size_t nextIf = text.find(kIf, position);
    for (;;)
    {
        const size_t nextEndif = text.find(kEndif, position);
        if (nextEndif == std::string::npos)
            return std::string();
        if (nextIf != std::string::npos && nextIf < nextEndif)
        {
            ++depth;
            position = nextIf + 1;
            nextIf = text.find(kIf, position);
            continue;
        }
        if (--depth == 0)
        {
            std::string section = text.substr(sectionStart, nextEndif - sectionStart);
            if (remainder != nullptr)
            {
                const size_t after = std::min(text.size(), nextEndif + kEndifAndFollower);
                // The text may be the remainder itself: build the new one aside.
                std::string rest = text.substr(0, start);
                rest.append(text, after, std::string::npos);
                *remainder = std::move(rest);
            }
            return section;
        }
        position = nextEndif + 1;
        if (nextIf != std::string::npos && nextIf < position)
            nextIf = text.find(kIf, position);
    }
}

std::string PrepareFragmentSource(const std::string& source, bool highPrecision)
{
    const size_t headEnd = FindGLSLHeadEnd(source);
    std::string prepared;
    prepared.reserve(source.size() + 26);
    prepared.append(source, 0, headEnd);
    prepared += highPrecision ? "precision highp float;\n" : "precision mediump float;\n";
    prepared.append(source, headEnd, std::string::npos);
    return prepared;
}

bool ReplaceCubeLodExtensionFunctions(std::string& source)
{
    static const char kCube[] = "textureCube";
    const size_t cubeLength = sizeof(kCube) - 1;
    bool found = false;
    for (size_t at = source.find(kCube); at != std::string::npos; at = source.find(kCube, at + cubeLength))
    {
        const size_t suffix = at + cubeLength;
        if (source.compare(suffix, 6, "LodEXT") == 0)
        {
            source.replace(suffix, 6, "Lod   ");
            found = true;
        }
        else if (source.compare(suffix, 7, "GradEXT") == 0)
        {
            source.replace(suffix, 7, "GradARB");
            found = true;
        }
    }
    return found;
}
