/*
 * Adds fog to GLSL programs by searching and inserting text, without parsing the source.
 * Declarations go in behind each source's head, the fog factor is computed after the gl_Position
 * statement, and the fragment stage's output writes are redirected to a local colour that is
 * blended with the fog at the end of the body. One choice of varyings and one of syntax serve both
 * stages, because what the vertex stage passes on must match what the fragment stage takes in.
 * Offsets are looked up again after insertions that would shift them.
 */
#include "Runtime/GfxDevice/GLSLUtilities.h"

#include <cstring>

#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// The "[0]" belongs to the searched name, so writes to gl_FragData[1] and above are left alone.
const char* const kFragmentOutputNames[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor"};
const char kPatchedColor[] = "_patchFragColor";

bool IsBlank(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The number of a leading "#version" line; 0 when there is none.
int GetGLSLVersion(const std::string& source)
{
    // "#version 300 es" gives 300: the digits end at the blank and the rest is ignored. Blanks
    // between "#" and "version" are accepted.
    size_t i = 0;
    while (i < source.size() && IsBlank(source[i]))
        ++i;
    if (i >= source.size() || source[i] != '#')
        return 0;
    ++i;
    while (i < source.size() && IsSpace(source[i]))
        ++i;
    // The index may equal the source's size here; compare then sees an empty rest and reports a
    // difference instead of throwing.
    if (source.compare(i, 7, "version") != 0)
        return 0;
    i += 7;
    if (i >= source.size() || !IsSpace(source[i]))
        return 0;
    while (i < source.size() && IsSpace(source[i]))
        ++i;
    int version = 0;
    bool digits = false;
    for (; i < source.size() && source[i] >= '0' && source[i] <= '9'; ++i)
    {
        version = version * 10 + (source[i] - '0');
        digits = true;
    }
    return digits ? version : 0;
}

// With two varyings the vertex stage needs the fog colour uniform, as it multiplies the colour in
// itself; with one, the fragment stage declares that uniform instead.
const char* VertexDeclarations(bool twoVaryings, bool newStyle)
{
    if (twoVaryings)
        return newStyle ? "uniform highp vec4 _ormel_FogParams;\nuniform lowp vec4 _ormel_FogColor;\n"
                          "out lowp vec4 _ormel_FogColorPreMul;\nout lowp vec4 _ormel_FogVar;\n"
                        : "uniform highp vec4 _ormel_FogParams;\nuniform lowp vec4 _ormel_FogColor;\n"
                          "varying lowp vec4 _ormel_FogColorPreMul;\nvarying lowp vec4 _ormel_FogVar;\n";
    return newStyle ? "uniform highp vec4 _ormel_FogParams;\nout lowp float _ormel_FogVar;\n"
                    : "uniform highp vec4 _ormel_FogParams;\nvarying lowp float _ormel_FogVar;\n";
}

const char* FragmentDeclarations(bool twoVaryings, bool newStyle)
{
    if (twoVaryings)
        return newStyle ? "in lowp vec4 _ormel_FogColorPreMul;\nin lowp vec4 _ormel_FogVar;\n"
                        : "varying lowp vec4 _ormel_FogColorPreMul;\nvarying lowp vec4 _ormel_FogVar;\n";
    return newStyle ? "uniform lowp vec4 _ormel_FogColor;\nin lowp float _ormel_FogVar;\n"
                    : "uniform lowp vec4 _ormel_FogColor;\nvarying lowp float _ormel_FogVar;\n";
}

// The fog factor per vertex, from the clip-space depth.
std::string VertexFogCode(int fogMode, bool twoVaryings)
{
    std::string factor;
    switch (fogMode)
    {
        case kFogLinear:
            factor = "clamp (_ormel_FogParams.z * gl_Position.z + _ormel_FogParams.w, 0.0, 1.0)";
            break;
        case kFogExp:
        case kFogExp2:
            // Both exponential modes share this expression and differ in how _patchFog is computed
            // below. A scaled depth of 2 gives exp2(-2) = 0.25 in the exp mode and, squared,
            // exp2(-4) = 0.0625 in the exp2 mode.
            factor = "clamp (exp2(-_patchFog), 0.0, 1.0)";
            break;
        default:
            return std::string();
    }
    std::string code;
    if (fogMode == kFogExp)
        code = "  float _patchFog = _ormel_FogParams.y * gl_Position.z;\n";
    else if (fogMode == kFogExp2)
        code = "  float _patchFog = _ormel_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n";
    // A factor of 1 means no fog. The alpha of the factor is forced to 1, which makes the
    // premultiplied fog's alpha 0, so the fragment's own alpha comes through unchanged. At a
    // factor of 0.25 the colour channels become a quarter of the surface colour plus three
    // quarters of the fog colour.
    if (twoVaryings)
        code += "  _ormel_FogVar = vec4(" + factor + "); _ormel_FogVar.a = 1.0;\n"
                "  _ormel_FogColorPreMul = _ormel_FogColor * (vec4(1.0)-_ormel_FogVar);\n";
    else
        code += "  _ormel_FogVar = " + factor + ";\n";
    return code;
}

// Where the vertex fog code goes: past the statement that writes gl_Position and the
// line breaks after it. npos when there is no such statement with text after it.
size_t FindVertexFogInsertionPoint(const std::string& source)
{
    // The fog code reads gl_Position.z, so it has to stand behind the statement that sets it. For
    // "gl_Position = p;\n}" the result is the index of the closing brace.
    size_t position = source.find("gl_Position");
    if (position == std::string::npos)
        return std::string::npos;
    position = source.find(';', position);
    if (position == std::string::npos)
        return std::string::npos;
    ++position;
    while (position < source.size() && (source[position] == '\n' || source[position] == '\r'))
        ++position;
    return position < source.size() ? position : std::string::npos;
}

// The first known output the fragment source writes, in the list's order.
const char* FindFragmentOutputName(const std::string& source)
{
    for (const char* name : kFragmentOutputNames)
        if (source.find(name) != std::string::npos)
            return name;
    return nullptr;
}
}

bool PatchShaderSourceForFog(std::string& vertexSource, std::string& fragmentSource, int fogMode,
                             bool twoVaryingsFit)
{
    size_t vertexDeclarations = FindGLSLHeadEnd(vertexSource);
    size_t fragmentDeclarations = FindGLSLHeadEnd(fragmentSource);
    // One source's version decides the syntax for both, so the two are expected to be written for
    // the same version. A source without a version line counts as 0 and gets "varying"; 300 gets
    // "in" and "out".
    int version = GetGLSLVersion(twoVaryingsFit ? vertexSource : fragmentSource);
    bool newStyle = version >= 150;
    vertexSource.insert(vertexDeclarations, VertexDeclarations(twoVaryingsFit, newStyle));
    fragmentSource.insert(fragmentDeclarations, FragmentDeclarations(twoVaryingsFit, newStyle));

    // Searched after the declarations went in, since they shifted the text; they do not mention
    // gl_Position themselves.
    size_t vertexFog = FindVertexFogInsertionPoint(vertexSource);
    if (vertexFog == std::string::npos)
        return false;
    vertexSource.insert(vertexFog, VertexFogCode(fogMode, twoVaryingsFit));

    const char* output = FindFragmentOutputName(fragmentSource);
    if (output == nullptr)
        return false;

    // The body's writes go to a local colour; the fog is applied to it at the body's end.
    size_t main = fragmentSource.find("main");
    if (main == std::string::npos)
        return false;
    size_t brace = fragmentSource.find('{', main);
    if (brace == std::string::npos)
        return false;
    const char local[] = "\nlowp vec4 _patchFragColor;\n";
    // Inserted behind the brace, so the brace's own index stays valid for the searches below.
    fragmentSource.insert(brace + 1, local);

    size_t outputLength = strlen(output);
    // The search starts inside the body, so a declaration of the output in front of main keeps its
    // name. Each round resumes behind the 15 characters just written.
    for (size_t at = fragmentSource.find(output, brace + 1); at != std::string::npos;
         at = fragmentSource.find(output, at + sizeof(kPatchedColor) - 1))
        fragmentSource.replace(at, outputLength, kPatchedColor);

    // The last closing brace of the source is taken as the end of main, so main must be the last
    // function.
    size_t end = fragmentSource.rfind('}');
    if (end == std::string::npos || end <= brace)
        return false;
    // Built and inserted after the replacements, or its final write to the real output would be
    // redirected as well. The one-varying form mixes the colour channels and leaves alpha as the
    // shader computed it.
    std::string apply = twoVaryingsFit
                            ? std::string("\n  ") + output + " = _patchFragColor * _ormel_FogVar + _ormel_FogColorPreMul;\n"
                            : std::string("\n  _patchFragColor.rgb = mix (_ormel_FogColor.rgb, _patchFragColor.rgb, _ormel_FogVar); ") +
                                  output + " = _patchFragColor;\n";
    // In front of the blank before the closing brace, normally its line break; a body that
    // ends in its last statement ("...;}") takes the fog right before the brace, since going
    // in front of the statement's own end would break it.
    fragmentSource.insert(IsBlank(fragmentSource[end - 1]) ? end - 1 : end, apply);
    return true;
}

// Counts occurrences of "varying ", whatever type each one declares, and asks for two more. With a
// limit of 8, six declarations fit (6 + 2 = 8) and seven do not.
bool CountVaryingDeclarations(const std::string& vertexSource)
{
    int varyings = 0;
    for (size_t at = vertexSource.find("varying "); at != std::string::npos; at = vertexSource.find("varying ", at + 1))
        ++varyings;
    return gGraphicsCaps.maxVaryings >= varyings + 2;
}

// For "#version 300 es\n\nvoid main" the result is 17, the index of "void". A source made of
// directives alone gives its full size, which is still a valid place to insert.
size_t FindGLSLHeadEnd(const std::string& source)
{
    size_t i = 0;
    for (;;)
    {
        while (i < source.size() && IsBlank(source[i]))
            ++i;
        if (i >= source.size() || source[i] != '#')
            return i;
        while (i < source.size() && source[i] != '\n' && source[i] != '\r')
            ++i;
    }
}

bool HasArrayIndexSuffix(const char* name, int length, int arraySize, bool* isArrayOut)
{
    // A length of 4 leaves at least one character in front of the suffix. The text is compared at
    // the given length, so the name may go on behind it.
    bool isArray = length >= 4 && strncmp(name + length - 3, "[0]", 3) == 0;
    if (isArrayOut != nullptr)
        *isArrayOut = isArray;
    return isArray || arraySize > 1;
}
