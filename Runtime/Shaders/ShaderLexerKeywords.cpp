/*
 * Turns an upper-cased word and the lexer's current mode into the keyword entry that says which
 * token to answer, which value it carries and which mode comes next. The words sit in constant
 * tables grouped by where they are valid; the constructor of one static object merges them into a
 * hash table per mode, and nothing changes after that. The lexer pads and hashes a word, then asks
 * for it here, and a null answer sends it on to treat the word as a colour mask or an identifier.
 * The look-up works only if both sides pad and hash words the same way, and it belongs after
 * static initialization, when the tables are filled.
 */
#include "Runtime/Shaders/ShaderLexerKeywords.h"

#include <cstring>
#include <initializer_list>

namespace
{
using namespace ShaderTok;

// Negative because the lexer switches modes for any value from 0 up, and 0 is already the main
// mode.
const int32_t kStay = -1;

// Words shared by the main, texgen, bind, compare and mask modes. Entries that name kShaderLexMain
// look redundant in the main mode but matter in the others: BLEND read while the mask mode is
// still on, for example, ends that mode. Texture, fog and stencil blocks leave this table out, so
// there ONE, OFF and PASS can mean something else.
const ShaderKeyword kGeneral[] = {
    {"PROPERTIES", PROPERTIES, 0, kStay},
    {"RANGE", RANGE, 0, kStay},
    {"BIND", BIND, 0, kShaderLexBind},
    {"BINDCHANNELS", BINDCHANNELS, 0, kStay},
    {"TAGS", TAGS, 0, kStay},
    {"LOD", LOD, 0, kStay},
    {"SHADER", SHADER, 0, kStay},
    {"SUBSHADER", SUBSHADER, 0, kStay},
    {"CATEGORY", CATEGORY, 0, kStay},
    {"FALLBACK", FALLBACK, 0, kStay},
    {"DEPENDENCY", DEPENDENCY, 0, kStay},
    {"CUSTOMEDITOR", CUSTOMEDITOR, 0, kStay},
    {"ON", ON, 0, kStay},
    {"TRUE", ON, 0, kStay},
    {"OFF", OFF, 0, kStay},
    {"FALSE", OFF, 0, kStay},
    {"SEPARATESPECULAR", SEPARATESPECULAR, 0, kStay},
    {"OFFSET", OFFSET, 0, kStay},
    {"NAME", NAME, 0, kStay},
    {"ZWRITE", ZWRITE, 0, kStay},
    {"ZTEST", ZTEST, 0, kShaderLexCompare},
    {"ALPHATEST", ALPHATEST, 0, kShaderLexCompare},
    {"FOG", FOG, 0, kShaderLexFog},
    {"STENCIL", STENCIL, 0, kShaderLexStencil},
    {"COLORMASK", COLORMASK, 0, kShaderLexMask},
    {"ALPHATOMASK", ALPHATOMASK, 0, kStay},
    {"CULL", CULL, 0, kStay},
    {"FRONT", CULL_MODE, 1, kStay},
    {"BACK", CULL_MODE, 2, kStay},
    {"MATERIAL", MATERIAL, 0, kStay},
    {"AMBIENT", AMBIENT, 0, kStay},
    {"DIFFUSE", DIFFUSE, 0, kStay},
    {"SPECULAR", SPECULAR, 0, kStay},
    {"EMISSION", EMISSION, 0, kStay},
    {"SHININESS", SHININESS, 0, kStay},
    {"BLEND", BLEND, 0, kShaderLexMain},
    // The constant factors read as one and zero.
    {"ZERO", BLEND_FACTOR, 0, kStay},
    {"ONE", BLEND_FACTOR, 1, kStay},
    {"DSTCOLOR", BLEND_FACTOR, 2, kStay},
    {"SRCCOLOR", BLEND_FACTOR, 3, kStay},
    {"ONEMINUSDSTCOLOR", BLEND_FACTOR, 4, kStay},
    {"SRCALPHA", BLEND_FACTOR, 5, kStay},
    {"ONEMINUSSRCCOLOR", BLEND_FACTOR, 6, kStay},
    {"DSTALPHA", BLEND_FACTOR, 7, kStay},
    {"ONEMINUSDSTALPHA", BLEND_FACTOR, 8, kStay},
    {"SRCALPHASATURATE", BLEND_FACTOR, 9, kStay},
    {"ONEMINUSSRCALPHA", BLEND_FACTOR, 10, kStay},
    {"CONSTANTCOLOR", BLEND_FACTOR, 1, kStay},
    {"ONEMINUSCONSTANTCOLOR", BLEND_FACTOR, 0, kStay},
    {"CONSTANTALPHA", BLEND_FACTOR, 1, kStay},
    {"ONEMINUSCONSTANTALPHA", BLEND_FACTOR, 0, kStay},
    {"BLENDOP", BLENDOP, 0, kShaderLexMain},
    {"ADD", BLEND_OPERATION, 0, kStay},
    {"SUB", BLEND_OPERATION, 1, kStay},
    {"REVSUB", BLEND_OPERATION, 2, kStay},
    {"MIN", BLEND_OPERATION, 3, kStay},
    {"MAX", BLEND_OPERATION, 4, kStay},
    {"LOGICALCLEAR", BLEND_OPERATION, 5, kStay},
    {"LOGICALSET", BLEND_OPERATION, 6, kStay},
    {"LOGICALCOPY", BLEND_OPERATION, 7, kStay},
    {"LOGICALCOPYINVERTED", BLEND_OPERATION, 8, kStay},
    {"LOGICALNOOP", BLEND_OPERATION, 9, kStay},
    {"LOGICALINVERT", BLEND_OPERATION, 10, kStay},
    {"LOGICALAND", BLEND_OPERATION, 11, kStay},
    {"LOGICALNAND", BLEND_OPERATION, 12, kStay},
    {"LOGICALOR", BLEND_OPERATION, 13, kStay},
    {"LOGICALNOR", BLEND_OPERATION, 14, kStay},
    {"LOGICALXOR", BLEND_OPERATION, 15, kStay},
    {"LOGICALEQUIV", BLEND_OPERATION, 16, kStay},
    {"LOGICALANDREVERSE", BLEND_OPERATION, 17, kStay},
    {"LOGICALANDINVERTED", BLEND_OPERATION, 18, kStay},
    {"LOGICALORREVERSE", BLEND_OPERATION, 19, kStay},
    {"LOGICALORINVERTED", BLEND_OPERATION, 20, kStay},
    {"COLORMATERIAL", COLORMATERIAL, 0, kShaderLexColorMaterial},
    {"LIGHTING", LIGHTING, 0, kStay},
    {"PASS", PASS, 0, kShaderLexMain},
    {"GRABPASS", GRABPASS, 0, kShaderLexMain},
    {"USEPASS", USEPASS, 0, kShaderLexMain},
    {"PROGRAM", PROGRAM, 0, kShaderLexMain},
    {"SUBPROGRAM", SUBPROGRAM, 0, kShaderLexMain},
    {"GPUPROGRAMID", GPUPROGRAMID, 0, kStay},
};

// Kept apart from kGeneral because the bind mode needs COLOR as a vertex channel. Inside kGeneral
// it would be entered first there and hide the CHANNEL entry.
const ShaderKeyword kColor[] = {
    {"COLOR", COLOR, 0, kStay},
};

// Active in the main and the texture modes only: elsewhere these words are identifiers.
const ShaderKeyword kMainOnly[] = {
    {"SETTEXTURE", SETTEXTURE, 0, kShaderLexTexture},
    {"2D", TEXTURE_DIM, 2, kShaderLexTexture},
    {"RECT", TEXTURE_DIM, 2, kShaderLexTexture},
    {"3D", TEXTURE_DIM, 3, kShaderLexTexture},
    {"CUBE", TEXTURE_DIM, 4, kShaderLexTexture},
    {"ANY", TEXTURE_DIM, 5, kShaderLexTexture},
    {"FLOAT", FLOAT, 0, kStay},
    {"INT", FLOAT, 0, kStay},
    {"VECTOR", VECTOR, 0, kStay},
    {"MATRIX", MATRIX, 0, kStay},
    {"MATRIXHALF", MATRIXHALF, 0, kStay},
    {"KEYWORDS", KEYWORDS, 0, kStay},
    {"CONSTBUFFER", CONSTBUFFER, 0, kStay},
    {"BINDCB", BINDCB, 0, kStay},
    {"SETBUFFER", SETBUFFER, 0, kStay},
    {"VECTORINT", VECTORINT, 0, kStay},
    {"SCALARINT", SCALARINT, 0, kStay},
    {"VECTORBOOL", VECTORBOOL, 0, kStay},
    {"SCALARBOOL", SCALARBOOL, 0, kStay},
    {"VECTORHALF", VECTORHALF, 0, kStay},
    {"SCALARHALF", SCALARHALF, 0, kStay},
    {"VECTORSHORT", VECTORSHORT, 0, kStay},
    {"SCALARSHORT", SCALARSHORT, 0, kStay},
};

// A texture stage's words. The "}" that closes a stage is the lexer's own rule. The
// two-word sources ("PREVIOUS ALPHA" and so on) are the one-word ones plus 4, matched by
// the lexer after the first word.
const ShaderKeyword kTexture[] = {
    {"BIND", BIND, 0, kStay},
    {"CONSTANTCOLOR", STAGE_CONSTANTCOLOR, 0, kStay},
    {"COMBINE", COMBINE, 0, kStay},
    {"PREVIOUS", COMBINER_SOURCE, 0, kStay},
    {"TEXTURE", COMBINER_SOURCE, 1, kStay},
    {"CONSTANT", COMBINER_SOURCE, 2, kStay},
    {"PRIMARY", COMBINER_SOURCE, 3, kStay},
    {"ONE", COMBINER_ONE, 0, kStay},
    {"QUAD", QUAD, 0, kStay},
    {"DOUBLE", DOUBLE, 0, kStay},
    {"LERP", LERP, 0, kStay},
    {"DOT3", DOT3, 0, kStay},
    {"DOT3RGBA", DOT3RGBA, 0, kStay},
    {"LIGHTMAPMODE", LIGHTMAPMODE, 0, kStay},
    {"TEXGEN", TEXGEN, 0, kShaderLexTexGen},
};

// No entry leaves the mode; the lexer does that at "}". OFF answers FOG_MODE with value 0 here,
// not the OFF token of the main mode, and words such as ON are plain identifiers inside the block.
// GLOBAL's -1 is the token's value, not a mode.
const ShaderKeyword kFog[] = {
    {"COLOR", COLOR, 0, kStay},
    {"MODE", MODE, 0, kStay},
    {"DENSITY", DENSITY, 0, kStay},
    {"RANGE", RANGE, 0, kStay},
    {"OFF", FOG_MODE, 0, kStay},
    {"LINEAR", FOG_MODE, 1, kStay},
    {"EXP", FOG_MODE, 2, kStay},
    {"EXP2", FOG_MODE, 3, kStay},
    {"GLOBAL", FOG_MODE, -1, kStay},
};

// The mode is a parameter because the same eight words behave differently by place: a stencil
// block goes on after one, while a single comparison ends the compare mode.
#define ORMEL_COMPARE_FUNCTIONS(toMode)                                                                      \
    {"NEVER", COMPARE_FUNC, 1, toMode}, {"LESS", COMPARE_FUNC, 2, toMode}, {"EQUAL", COMPARE_FUNC, 3, toMode}, \
        {"LEQUAL", COMPARE_FUNC, 4, toMode}, {"GREATER", COMPARE_FUNC, 5, toMode},                           \
        {"NOTEQUAL", COMPARE_FUNC, 6, toMode}, {"GEQUAL", COMPARE_FUNC, 7, toMode},                          \
        {"ALWAYS", COMPARE_FUNC, 8, toMode}

// Replaces the general words for the whole block, up to its "}". ZERO is therefore STENCIL_OP 1
// here but BLEND_FACTOR 0 in the main mode, and PASS does not switch modes as the general one
// does.
const ShaderKeyword kStencil[] = {
    {"REF", REF, 0, kStay},
    {"READMASK", READMASK, 0, kStay},
    {"WRITEMASK", WRITEMASK, 0, kStay},
    {"COMP", COMP, 0, kStay},
    {"COMPFRONT", COMPFRONT, 0, kStay},
    {"COMPBACK", COMPBACK, 0, kStay},
    ORMEL_COMPARE_FUNCTIONS(kStay),
    {"PASS", STENCIL_PASS, 0, kStay},
    {"FAIL", STENCIL_FAIL, 0, kStay},
    {"ZFAIL", STENCIL_ZFAIL, 0, kStay},
    {"PASSFRONT", STENCIL_PASSFRONT, 0, kStay},
    {"FAILFRONT", STENCIL_FAILFRONT, 0, kStay},
    {"ZFAILFRONT", STENCIL_ZFAILFRONT, 0, kStay},
    {"PASSBACK", STENCIL_PASSBACK, 0, kStay},
    {"FAILBACK", STENCIL_FAILBACK, 0, kStay},
    {"ZFAILBACK", STENCIL_ZFAILBACK, 0, kStay},
    {"KEEP", STENCIL_OP, 0, kStay},
    {"ZERO", STENCIL_OP, 1, kStay},
    {"REPLACE", STENCIL_OP, 2, kStay},
    {"INCRSAT", STENCIL_OP, 3, kStay},
    {"DECRSAT", STENCIL_OP, 4, kStay},
    {"INVERT", STENCIL_OP, 5, kStay},
    {"INCRWRAP", STENCIL_OP, 6, kStay},
    {"DECRWRAP", STENCIL_OP, 7, kStay},
};

// "ZTEST LEQUAL" shows the path: ZTEST switches to the compare mode, LEQUAL answers COMPARE_FUNC
// with value 4 and switches back to the main mode.
const ShaderKeyword kCompare[] = {ORMEL_COMPARE_FUNCTIONS(kShaderLexMain)};
#undef ORMEL_COMPARE_FUNCTIONS

// These go back to the texture mode, not to main, because TEXGEN is a keyword only inside a
// texture stage, and the rest of that stage still needs its own words.
const ShaderKeyword kTexGenModes[] = {
    {"SPHEREMAP", TEXGEN_MODE, 1, kShaderLexTexture},   {"OBJECTLINEAR", TEXGEN_MODE, 2, kShaderLexTexture},
    {"EYELINEAR", TEXGEN_MODE, 3, kShaderLexTexture},   {"CUBEREFLECT", TEXGEN_MODE, 4, kShaderLexTexture},
    {"CUBENORMAL", TEXGEN_MODE, 5, kShaderLexTexture},
};

// One channel ends the bind mode. COLOR and COLOR0 share value 2, but TEXCOORD (4) differs from
// TEXCOORD0 (5). Numbered names run on without gaps: TEXCOORDn is 5 + n, so TEXCOORD7 is 12, and
// ATTRn is 13 + n, so ATTR15 is 28.
const ShaderKeyword kChannels[] = {
    {"VERTEX", CHANNEL, 1, kShaderLexMain},     {"COLOR", CHANNEL, 2, kShaderLexMain},
    {"COLOR0", CHANNEL, 2, kShaderLexMain},     {"NORMAL", CHANNEL, 3, kShaderLexMain},
    {"TEXCOORD", CHANNEL, 4, kShaderLexMain},   {"TEXCOORD0", CHANNEL, 5, kShaderLexMain},
    {"TEXCOORD1", CHANNEL, 6, kShaderLexMain},  {"TEXCOORD2", CHANNEL, 7, kShaderLexMain},
    {"TEXCOORD3", CHANNEL, 8, kShaderLexMain},  {"TEXCOORD4", CHANNEL, 9, kShaderLexMain},
    {"TEXCOORD5", CHANNEL, 10, kShaderLexMain}, {"TEXCOORD6", CHANNEL, 11, kShaderLexMain},
    {"TEXCOORD7", CHANNEL, 12, kShaderLexMain}, {"ATTR0", CHANNEL, 13, kShaderLexMain},
    {"ATTR1", CHANNEL, 14, kShaderLexMain},     {"ATTR2", CHANNEL, 15, kShaderLexMain},
    {"ATTR3", CHANNEL, 16, kShaderLexMain},     {"ATTR4", CHANNEL, 17, kShaderLexMain},
    {"ATTR5", CHANNEL, 18, kShaderLexMain},     {"ATTR6", CHANNEL, 19, kShaderLexMain},
    {"ATTR7", CHANNEL, 20, kShaderLexMain},     {"ATTR8", CHANNEL, 21, kShaderLexMain},
    {"ATTR9", CHANNEL, 22, kShaderLexMain},     {"ATTR10", CHANNEL, 23, kShaderLexMain},
    {"ATTR11", CHANNEL, 24, kShaderLexMain},    {"ATTR12", CHANNEL, 25, kShaderLexMain},
    {"ATTR13", CHANNEL, 26, kShaderLexMain},    {"ATTR14", CHANNEL, 27, kShaderLexMain},
    {"ATTR15", CHANNEL, 28, kShaderLexMain},
};

// Gives arrays of different lengths one type, so that Fill can take several of them in one list.
// It only points at the array and owns nothing.
struct TableRef
{
    const ShaderKeyword* entries;
    size_t count;
};

// The length is deduced from the array type, so adding a word to a table needs no count changed
// elsewhere.
template <size_t N>
constexpr TableRef Ref(const ShaderKeyword (&table)[N])
{
    return TableRef{table, N};
}

// One open-addressing table per mode over the words of its active tables; at most a
// quarter full, so a miss ends after a probe or two. A slot keeps the word's hash and
// length beside it, so that a miss rarely compares text; the texts lie apart, zero-padded,
// read only where the hash and length match.
const size_t kSlots = 1024;

// A null keyword marks a free slot, and that is what ends a probe.
struct Slot
{
    // Points into one of the constant tables above, so the pointer handed to callers stays valid
    // while the program runs.
    const ShaderKeyword* keyword;
    // The full hash, not just the ten bits that pick the slot, so neighbours in a probe run can
    // usually be told apart without reading text.
    uint32_t hash;
    uint32_t length;
};

// The length must fit the text array. The bytes behind the word have to be zero, as they are in
// the lexer's own buffer, because Find compares the whole array.
ShaderKeywordText PaddedText(const char* text, size_t length)
{
    ShaderKeywordText padded = {};
    memcpy(padded.text, text, length);
    return padded;
}

class ModeTables
{
public:
    ModeTables()
    {
        // Must come before the first Fill, which probes for null keywords both to detect
        // duplicates and to find a free slot.
        memset(m_Slots, 0, sizeof(m_Slots));
        memset(m_Texts, 0, sizeof(m_Texts));
        Fill(kShaderLexMain, {Ref(kGeneral), Ref(kColor), Ref(kMainOnly)});
        // Without kGeneral and kColor, ONE is a combiner operand and COLOR an identifier in a
        // stage. kMainOnly has to stay in both this mode and the main one: the lexer looks up 2D
        // and 3D in these two and dereferences the result without a null test.
        Fill(kShaderLexTexture, {Ref(kTexture), Ref(kMainOnly)});
        // The colour material mode gets no Fill: the lexer scans for its two words itself, and a
        // look-up in that mode meets an empty slot at once.
        Fill(kShaderLexFog, {Ref(kFog)});
        Fill(kShaderLexStencil, {Ref(kStencil)});
        Fill(kShaderLexTexGen, {Ref(kGeneral), Ref(kColor), Ref(kTexGenModes)});
        Fill(kShaderLexBind, {Ref(kGeneral), Ref(kChannels)});
        Fill(kShaderLexCompare, {Ref(kGeneral), Ref(kColor), Ref(kCompare)});
        // The mask is not a keyword. A word such as RGB misses here, and the lexer then reads it
        // as a mask, 8 + 4 + 2 = 14, and returns to the main mode.
        Fill(kShaderLexMask, {Ref(kGeneral), Ref(kColor)});
    }

    // Expects a mode within range, which FindShaderKeyword checks, and a hash made by
    // ShaderKeywordHash over the same capitals and length. Fill uses it too, while the tables are
    // still being built.
    const ShaderKeyword* Find(ShaderLexMode mode, const ShaderKeywordText& upper, size_t length, uint32_t hash) const
    {
        const Slot* slots = m_Slots[mode];
        // Masking replaces a modulo and needs kSlots to be a power of two. A probe that starts at
        // slot 1023 goes on at (1023 + 1) & 1023 = 0. The loop has no other bound, so a mode's
        // table must keep at least one free slot.
        for (size_t index = hash & (kSlots - 1);; index = (index + 1) & (kSlots - 1))
        {
            const Slot& slot = slots[index];
            if (slot.keyword == nullptr)
                return nullptr;
            // Different words can share a hash and a length, so the text decides. The comparison
            // covers the padding as well, which is why both sides must be zero-filled.
            if (slot.hash == hash && slot.length == length &&
                memcmp(m_Texts[mode][index].text, upper.text, sizeof(upper.text)) == 0)
                return slot.keyword;
        }
    }

private:
    // Table words must be in capitals, since the lexer upper-cases what it looks up, and no longer
    // than kMaxShaderKeywordLength, or FindShaderKeyword would turn them away.
    void Fill(ShaderLexMode mode, std::initializer_list<TableRef> tables)
    {
        // An earlier table wins a word that two active tables share.
        for (const TableRef& table : tables)
            for (size_t i = 0; i < table.count; ++i)
            {
                // A reference, not a copy: its address goes into the slot and later out to
                // callers.
                const ShaderKeyword& keyword = table.entries[i];
                const size_t length = strlen(keyword.text);
                const ShaderKeywordText text = PaddedText(keyword.text, length);
                const uint32_t hash = ShaderKeywordHash(keyword.text, length);
                if (Find(mode, text, length, hash) != nullptr)
                    continue;
                // Takes the first free slot on the same path that Find walks. Entries are never
                // removed, so no gap can appear before a word and cut its probe short.
                size_t index = hash & (kSlots - 1);
                while (m_Slots[mode][index].keyword != nullptr)
                    index = (index + 1) & (kSlots - 1);
                m_Slots[mode][index] = Slot{&keyword, hash, (uint32_t)length};
                // Same index as the slot, because Find pairs the two arrays by position.
                m_Texts[mode][index] = text;
            }
    }

    Slot m_Slots[kShaderLexModeCount][kSlots];
    ShaderKeywordText m_Texts[kShaderLexModeCount][kSlots];
};

// Made before main: the look-up then needs no guard.
const ModeTables s_Tables;
} // namespace

// Null means the word is no keyword in this mode, though it may be one in another.
const ShaderKeyword* FindShaderKeyword(ShaderLexMode mode, const ShaderKeywordText& upper, size_t length,
                                       uint32_t hash)
{
    // The mode is used as an array index without a further check, so it has to be tested first. A
    // word over the maximum length cannot match an entry.
    if (mode < 0 || mode >= kShaderLexModeCount || length > kMaxShaderKeywordLength)
        return nullptr;
    return s_Tables.Find(mode, upper, length, hash);
}
