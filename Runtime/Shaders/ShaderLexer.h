#pragma once
// The lexer of shader text. It hands the grammar one token at a time: a keyword, a literal
// (identifier, string, bracket name, number) or a single character, whose kind is the
// character's byte. Keywords match in any letter case, and which words are keywords
// depends on a mode that some keywords switch: ONE is a blend factor in the main mode and a
// combiner operand in a texture stage, PASS a pass in the main mode and a stencil field in
// a stencil block. The directives "#LINE", "#warning" and "#error" are handled here, so the
// grammar never sees them.
//
// Token texts are zero-terminated copies from the parse's temporary string allocator
// (g_ShaderTempStringAllocator); whoever takes a token owns its text and gives it back to
// that allocator. One text is lexed at a time, on the main thread.

#include <cstddef>
#include <cstdint>

class StackAllocator;

namespace ShaderTok
{
// Token kinds. 0 ends the input; 1 to 255 are single characters.
enum Kind : int32_t
{
    END = 0,
    // Literals: a text, or a float.
    IDENT = 256,
    STRING,
    BRACKET_NAME,
    NUMBER,
    // Keyword classes with an integer value.
    CULL_MODE,
    BLEND_FACTOR,
    BLEND_OPERATION,
    COMPARE_FUNC,
    STENCIL_OP,
    TEXGEN_MODE,
    TEXTURE_DIM,
    COLOR_MASK,
    CHANNEL,
    FOG_MODE,
    COMBINER_SOURCE,
    COLOR_MATERIAL_MODE,
    // Keywords without a value.
    PROPERTIES,
    RANGE,
    BIND,
    BINDCHANNELS,
    TAGS,
    LOD,
    SHADER,
    SUBSHADER,
    CATEGORY,
    FALLBACK,
    DEPENDENCY,
    CUSTOMEDITOR,
    ON,
    OFF,
    SEPARATESPECULAR,
    OFFSET,
    NAME,
    ZWRITE,
    ZTEST,
    ALPHATEST,
    FOG,
    STENCIL,
    COLORMASK,
    ALPHATOMASK,
    CULL,
    MATERIAL,
    AMBIENT,
    DIFFUSE,
    SPECULAR,
    EMISSION,
    SHININESS,
    BLEND,
    BLENDOP,
    COLORMATERIAL,
    LIGHTING,
    PASS,
    GRABPASS,
    USEPASS,
    PROGRAM,
    SUBPROGRAM,
    GPUPROGRAMID,
    COLOR,
    SETTEXTURE,
    FLOAT,
    VECTOR,
    MATRIX,
    MATRIXHALF,
    KEYWORDS,
    CONSTBUFFER,
    BINDCB,
    SETBUFFER,
    VECTORINT,
    SCALARINT,
    VECTORBOOL,
    SCALARBOOL,
    VECTORHALF,
    SCALARHALF,
    VECTORSHORT,
    SCALARSHORT,
    STAGE_CONSTANTCOLOR,
    COMBINE,
    COMBINER_ONE,
    QUAD,
    DOUBLE,
    LERP,
    DOT3,
    DOT3RGBA,
    LIGHTMAPMODE,
    TEXGEN,
    MODE,
    DENSITY,
    REF,
    READMASK,
    WRITEMASK,
    COMP,
    COMPFRONT,
    COMPBACK,
    STENCIL_PASS,
    STENCIL_FAIL,
    STENCIL_ZFAIL,
    STENCIL_PASSFRONT,
    STENCIL_FAILFRONT,
    STENCIL_ZFAILFRONT,
    STENCIL_PASSBACK,
    STENCIL_FAILBACK,
    STENCIL_ZFAILBACK,
    KIND_COUNT
};
} // namespace ShaderTok

// The lexer's modes: each selects the keyword tables that are active.
enum ShaderLexMode : int32_t
{
    kShaderLexMain,
    kShaderLexTexture,
    kShaderLexFog,
    kShaderLexColorMaterial,
    kShaderLexStencil,
    kShaderLexTexGen,
    kShaderLexBind,
    kShaderLexCompare,
    kShaderLexMask,
    kShaderLexModeCount
};

// The value of the token ShaderLex returned last: a text for IDENT, STRING and
// BRACKET_NAME (owned by the taker), a float for NUMBER, an integer for the keyword
// classes. The other fields are left as they were.
struct ShaderLexValue
{
    char* text = nullptr;
    float number = 0.0f;
    int32_t integer = 0;
};

extern ShaderLexValue g_ShaderLexValue;
// The line the lexer is on; 1 at the start of a text. Every parse message carries it.
extern int32_t g_ShaderLexLine;

// Lexes a private copy of the bytes; the line is 1 and the mode main. The caller has
// removed a byte-order mark. With no memory for the copy the failure is reported as a
// parse error and the lexer answers the end of input.
void BeginShaderLexing(const char* text, size_t length);
// The next token's kind; its value is in g_ShaderLexValue. 0 at the end of the text, after
// a directive error and at a zero byte.
int32_t ShaderLex();
// Frees the copy of the text.
void EndShaderLexing();

// Gives a token text back to the temporary string allocator; null is ignored.
void FreeShaderTokenText(char* text);

// The temporary string allocator of one parse ("ALLOC_TEMP_STRINGS", 32 KB): made and set
// as g_ShaderTempStringAllocator for the scope's life, then destroyed. Texts that do not fit
// come from the overflow allocator and must be given back before the scope ends.
class ShaderTempStringScope
{
public:
    ShaderTempStringScope();
    ~ShaderTempStringScope();
    ShaderTempStringScope(const ShaderTempStringScope&) = delete;
    ShaderTempStringScope& operator=(const ShaderTempStringScope&) = delete;

private:
    StackAllocator* m_Allocator;
    StackAllocator* m_Previous;
};
