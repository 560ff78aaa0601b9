#include "tests/fuzz/FixedFunctionKeyHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "support/GLESRecorder.h"

namespace
{
[[noreturn]] void Broken(const char* promise, const std::string& text)
{
    fprintf(stderr, "fixed-function text breaks its promise: %s\n%s\n", promise, text.c_str());
    abort();
}

void CheckText(const std::string& text, bool versionLine)
{
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "}\n") != 0)
        Broken("ends with the closing brace of main", text);
    if (std::count(text.begin(), text.end(), '{') != std::count(text.begin(), text.end(), '}'))
        Broken("braces balance", text);
    if ((text.rfind("#version 300 es\n", 0) == 0) != versionLine || (text.find("#version") != std::string::npos) != versionLine)
        Broken("the version line stands first and only where the version asks for it", text);
    if (text.find("main()") == std::string::npos)
        Broken("has a main function", text);
}
} // namespace

FixedFunctionKeyReport GenerateFixedFunctionTexts(const uint8_t* data, size_t size)
{
    FixedFunctionState key;
    std::memset(&key, 0, sizeof(key));
    std::memcpy(&key, data, std::min(size, sizeof(key)));
    const uint8_t versionByte = size > sizeof(key) ? data[sizeof(key)] : 0;
    const uint8_t blocksByte = size > sizeof(key) + 1 ? data[sizeof(key) + 1] : 0;

    FixedFunctionKeyReport report;
    report.version = (versionByte & 1) ? 300 : 200;
    gGraphicsCaps = GraphicsCaps();
    gGraphicsCaps.useUniformBuffers = (blocksByte & 1) != 0;
    gGraphicsCaps.maxVertexAttribs = 16;
    report.vertex = BuildVertexShaderSourceGLES(key, report.version);
    report.fragment = BuildFragmentShaderSourceGLES(key, report.version);
    CheckText(report.vertex, report.version == 300);
    CheckText(report.fragment, report.version == 300);
    for (int unit = 0; unit < 10; ++unit)
        if (report.fragment.find("u_sampler" + std::to_string(unit) + ";") != std::string::npos)
            report.units = unit + 1;
    if (report.units > kFixedFunctionMaxUnits || report.units != std::min<int>(key.unitCount, kFixedFunctionMaxUnits))
        Broken("one sampler for each of at most eight units", report.fragment);

    // The key's program, built as a draw builds it, and let go again.
    GLESRecorder recorder;
    FixedFunctionProgramCache cache;
    FixedFunctionProgramGLES* program = cache.Get(key, report.version);
    if (program == nullptr || cache.Get(key, report.version) != program)
        Broken("a key is built once and found again", report.vertex);
    cache.Clear();
    return report;
}
