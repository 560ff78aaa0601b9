/*
 * Reads bytes as a fixed-function key, generates its GLES and Metal shader texts and checks what
 * must hold for any key. GenerateFixedFunctionTexts sets the global capabilities first, then
 * builds the texts, passes them to CheckText and CheckMetalText, and last has the program cache
 * build the same key against a recorder. A broken promise ends in Broken, which prints the text
 * and aborts, so a caller that gets a report back knows every check held. The capabilities stay
 * changed afterwards, and a caller that needs the defaults must restore them.
 */
#include "tests/fuzz/FixedFunctionKeyHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/FixedFunctionShaderMetal.h"
#include "platform/metal/MetalLibrarySource.h"
#include "support/GLESRecorder.h"

namespace
{
// Aborts rather than returns an error, so a fuzzer records the input as a crash. As it never
// returns, the code after a check may rely on what was checked.
[[noreturn]] void Broken(const char* promise, const std::string& text)
{
    fprintf(stderr, "fixed-function text breaks its promise: %s\n%s\n", promise, text.c_str());
    abort();
}

// The opening less the closing braces and parentheses of a text, in one pass over its bytes:
// the texts are long, and four counts through iterators cost as much as generating them in the
// unoptimised sanitizer build.
struct FixedFunctionTextBalance
{
    long braces = 0;
    long parentheses = 0;
};

// Only totals are kept: "{(" gives 1 and 1, and a text with as many closing as opening signs gives
// 0 and 0.
FixedFunctionTextBalance FixedFunctionBalanceOf(const std::string& text)
{
    FixedFunctionTextBalance balance;
    const char* const end = text.data() + text.size();
    for (const char* c = text.data(); c != end; ++c)
        switch (*c)
        {
        case '{':
            ++balance.braces;
            break;
        case '}':
            --balance.braces;
            break;
        case '(':
            ++balance.parentheses;
            break;
        case ')':
            --balance.parentheses;
            break;
        default:
            break;
        }
    return balance;
}

void CheckText(const std::string& text, bool versionLine)
{
    // The size is tested first because size() - 2 would wrap round on a shorter text and make
    // compare throw.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "}\n") != 0)
        Broken("ends with the closing brace of main", text);
    if (FixedFunctionBalanceOf(text).braces != 0)
        Broken("braces balance", text);
    // Two conditions in one: a text for 300 must begin with the line, and a text for 200 must not
    // contain "#version" at all.
    if ((text.rfind("#version 300 es\n", 0) == 0) != versionLine || (text.find("#version") != std::string::npos) != versionLine)
        Broken("the version line stands first and only where the version asks for it", text);
    if (text.find("main()") == std::string::npos)
        Broken("has a main function", text);
}
// Counts matches that do not overlap. The part must not be empty, as the search would then never
// move on.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

void CheckMetalText(const std::string& text, const FixedFunctionState& key)
{
    if (text.size() < 3 || text.compare(text.size() - 3, 3, "};\n") != 0)
        Broken("the Metal library ends with the fragment function", text);
    const FixedFunctionTextBalance balance = FixedFunctionBalanceOf(text);
    if (balance.braces != 0 || balance.parentheses != 0)
        Broken("braces and parentheses balance in the Metal library", text);
    const std::vector<std::pair<std::string, mtl::FunctionType>> entries = mtl::FindEntryPoints(text);
    // The number of entries is tested first, so the indexing after it is in range. The order
    // counts too: vertex first, then fragment.
    if (entries.size() != 2 || entries[0].first != "ffpMtlVProgMain" || entries[0].second != mtl::kFunctionTypeVertex ||
        entries[1].first != "ffpMtlFShaderMain" || entries[1].second != mtl::kFunctionTypeFragment)
        Broken("the library declares the vertex and the fragment function", text);
    // The key may claim more units than there are: 200 must still give 8 arguments.
    if (CountOf(text, "[[texture(") != std::min<size_t>(key.unitCount, kFixedFunctionMaxUnits))
        Broken("one texture argument for each of at most eight units", text);
    for (size_t attribute = 0, at = 0;; ++attribute)
    {
        at = text.find("[[attribute(", at);
        if (at == std::string::npos)
            break;
        // Steps over the 12 characters of "[[attribute(" to the number. The closing parenthesis is
        // compared along with it, so 1 does not pass for 10.
        at += 12;
        if (text.compare(at, std::to_string(attribute).size() + 1, std::to_string(attribute) + ")") != 0)
            Broken("attributes are numbered from 0 without a gap", text);
    }
    if (mtl::FindEntryPoints(BuildVertexOnlySourceMetal(key)).size() != 1 ||
        mtl::FindEntryPoints(BuildFragmentOnlySourceMetal(key)).size() != 1)
        Broken("a single-stage library declares its one function", text);
}
} // namespace

FixedFunctionKeyReport GenerateFixedFunctionTexts(const uint8_t* data, size_t size)
{
    FixedFunctionState key;
    // Cleared first, so an input shorter than the key leaves the rest at zero instead of
    // undefined.
    std::memset(&key, 0, sizeof(key));
    std::memcpy(&key, data, std::min(size, sizeof(key)));
    const uint8_t versionByte = size > sizeof(key) ? data[sizeof(key)] : 0;
    const uint8_t blocksByte = size > sizeof(key) + 1 ? data[sizeof(key) + 1] : 0;

    FixedFunctionKeyReport report;
    report.version = (versionByte & 1) ? 300 : 200;
    // Starts from the defaults for each input, so nothing set for the one before carries over, and
    // comes before the builders so that they see this input's choice.
    gGraphicsCaps = GraphicsCaps();
    gGraphicsCaps.useUniformBuffers = (blocksByte & 1) != 0;
    gGraphicsCaps.maxVertexAttribs = 16;
    report.vertex = BuildVertexShaderSourceGLES(key, report.version);
    report.fragment = BuildFragmentShaderSourceGLES(key, report.version);
    CheckText(report.vertex, report.version == 300);
    CheckText(report.fragment, report.version == 300);
    // Looks at two numbers beyond the eight allowed so that a sampler too many is noticed. The
    // result is the highest number found plus one: u_sampler7 gives 8.
    for (int unit = 0; unit < 10; ++unit)
        if (report.fragment.find("u_sampler" + std::to_string(unit) + ";") != std::string::npos)
            report.units = unit + 1;
    if (report.units > kFixedFunctionMaxUnits || report.units != std::min<int>(key.unitCount, kFixedFunctionMaxUnits))
        Broken("one sampler for each of at most eight units", report.fragment);

    report.metal = BuildFixedFunctionSourceMetal(key);
    CheckMetalText(report.metal, key);

    // The key's program, built as a draw builds it, and let go again.
    GLESRecorder recorder;
    FixedFunctionProgramCache cache;
    FixedFunctionProgramGLES* program = cache.Get(key, report.version);
    // The second Get must return the same pointer, which shows that the key is found again and not
    // built twice.
    if (program == nullptr || cache.Get(key, report.version) != program)
        Broken("a key is built once and found again", report.vertex);
    // Cleared while the recorder still exists, so it is there for whatever calls letting the
    // program go makes.
    cache.Clear();
    return report;
}
