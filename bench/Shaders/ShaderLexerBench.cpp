// Lexing 1 MiB of shader text (properties, state commands, texture stages, program blocks
// with their program texts, as shader files are written) token by token, every text given
// back to the temporary allocator as the grammar gives it back, against a loop that looks
// each byte of the same text up in a 256-entry table (goal: within 6x, on paired timings). The
// ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Shaders/ShaderLexer.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"

namespace
{
const char kShader[] = R"SHADER(Shader "Bench/Bumped Specular" {
Properties {
	_Color ("Main Color", Color) = (1,1,1,1)
	_SpecColor ("Specular Color", Color) = (0.5, 0.5, 0.5, 1)
	[PowerSlider(5.0)] _Shininess ("Shininess", Range (0.03, 1)) = 0.078125
	_MainTex ("Base (RGB) Gloss (A)", 2D) = "white" {}
	_BumpMap ("Normalmap", 2D) = "bump" {}
}
SubShader {
	Tags { "Queue"="Geometry" "RenderType"="Opaque" }
	LOD 400
	Pass {
		Name "FORWARD"
		Tags { "LightMode" = "ForwardBase" }
		ZWrite On ZTest LEqual Cull Back
		Blend SrcAlpha OneMinusSrcAlpha
		/* The compiled variants. */
Program "vp" {
SubProgram "gles " {
Keywords { "DIRECTIONAL" "SHADOWS_OFF" "LIGHTMAP_OFF" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Bind "tangent" TexCoord2
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World] 3
Vector 8 [_WorldSpaceLightPos0]
Vector 9 [_MainTex_ST]
Vector 10 [_BumpMap_ST]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  xlv_TEXCOORD0 = ((_glesMultiTexCoord0.xy * _MainTex_ST.xy) + _MainTex_ST.zw);
  gl_Position = (glstate_matrix_mvp * _glesVertex);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragData[0] = texture2D (_MainTex, xlv_TEXCOORD0);
}
#endif
"
}
}
Program "fp" {
SubProgram "gles " {
Keywords { "DIRECTIONAL" "SHADOWS_OFF" "LIGHTMAP_OFF" }
SetTexture 0 [_MainTex] 2D 0
SetTexture 1 [_BumpMap] 2D 1
"!!GLES"
}
}
	}
	Pass {
		Material { Diffuse [_Color] Ambient [_Color] Shininess [_Shininess] Specular [_SpecColor] }
		Lighting On SeparateSpecular On
		Fog { Mode Exp2 Color (0,0,0,0) }
		Stencil { Ref 1 Comp Always Pass Replace }
		SetTexture [_MainTex] { constantColor [_Color] Combine texture * primary DOUBLE, texture * constant }
		SetTexture [_BumpMap] { Combine previous * texture, previous }
	}
}
FallBack "Specular"
}
)SHADER";

const std::string& Text()
{
    static const std::string text = [] {
        std::string repeated;
        while (repeated.size() < (1u << 20))
            repeated += kShader;
        repeated.resize(1u << 20);
        return repeated;
    }();
    return text;
}

struct ByteTable
{
    uint8_t table[256];
    ByteTable()
    {
        for (int i = 0; i < 256; ++i)
            table[i] = (uint8_t)((i * 37) ^ (i >> 3));
    }
    void LookUpEachByte(const std::string& text) const
    {
        uint32_t sum = 0;
        for (char c : text)
            sum += table[(uint8_t)c];
        benchmark::DoNotOptimize(sum);
    }
};

void TableLookupOf1MiB(benchmark::State& state)
{
    const ByteTable table;
    const std::string& text = Text();
    for (auto _ : state)
        table.LookUpEachByte(text);
    state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
}

// The tokens of one pass over the text, every text given back.
int64_t LexOnce(const std::string& text)
{
    int64_t tokens = 0;
    BeginShaderLexing(text.data(), text.size());
    for (int32_t kind; (kind = ShaderLex()) != ShaderTok::END; ++tokens)
        FreeShaderTokenText(g_ShaderLexValue.text);
    EndShaderLexing();
    return tokens;
}

void LexingOf1MiB(benchmark::State& state)
{
    const std::string& text = Text();
    ShaderTempStringScope strings;
    int64_t tokens = 0;
    for (auto _ : state)
        tokens += LexOnce(text);
    state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
    state.counters["tokens"] = benchmark::Counter((double)tokens, benchmark::Counter::kAvgIterations);
}

BENCHMARK(TableLookupOf1MiB);
BENCHMARK(LexingOf1MiB);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    const int result = ormel::bench::RunWithRatios(argc, argv, {{"LexingOf1MiB", "TableLookupOf1MiB", 0.0}});
    // The goal is checked on many short alternating pairs (bench/common/PairedRatio.h): a pass
    // takes about 2 ms, less than the load moves over the seconds between two medians. Every
    // pass must give the tokens the first one gave.
    const std::string& text = Text();
    const ByteTable table;
    ShaderTempStringScope strings;
    const int64_t expected = LexOnce(text);
    bool sameTokens = expected > 0;
    const ormel::bench::PairedTiming timing = ormel::bench::MeasurePairs(
        [&] { sameTokens = LexOnce(text) == expected && sameTokens; }, [&] { table.LookUpEachByte(text); }, 400, 1e-3);
    if (!sameTokens)
    {
        std::fprintf(stderr, "a pass gave other tokens than the first\n");
        return 1;
    }
    ormel::bench::ReportPairedRatio(argv[0], "LexingOf1MiB", "TableLookupOf1MiB", timing, 6.0);
    return result;
}
