/*
 * Builds a runtime shader of fixed shape from raw bytes, loads it, and aborts if a chosen
 * sub-shader, pass index or light mode falls out of range. ApplyShaderTagsInput reads the LODs
 * first, spreads the remaining lines over the tags through kSlots, and calls PostLoad only once
 * the tags are in place. The tag registry is shared by the whole process, so it is cleared after
 * the shader is gone. ShaderTagsSeeds writes inputs in the same layout.
 */
#include "tests/fuzz/ShaderTagsHarness.h"

#include <cstdlib>
#include <string>

#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/SubShader.h"

using namespace Glintmark;

namespace
{
const int kSubShaders = 2;
const int kPassesPerSubShader = 2;

// Where the values go, in input order, round and round: a sub-shader's tag (pass -1) or a
// pass's.
struct TagSlot
{
    int subShader;
    int pass;
    const char* tag;
};
// The order is part of the input format: value n goes to slot n % 10, so an eleventh line
// overwrites the first sub-shader's Queue. Moving an entry changes what existing corpus files
// exercise.
const TagSlot kSlots[] = {
    {0, -1, "Queue"},          {0, 0, "LightMode"},     {0, 0, "RequireOptions"}, {0, 1, "LightMode"},
    {0, 1, "ShadowSupport"},   {0, -1, "IgnoreProjector"}, {0, -1, "ForceNoShadowCasting"}, {1, -1, "Queue"},
    {1, 0, "LightMode"},       {1, 1, "LightMode"},
};
const int kSlotCount = (int)(sizeof(kSlots) / sizeof(kSlots[0]));

void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

ShaderTagsFuzzReport ApplyShaderTagsInput(const uint8_t* data, size_t size)
{
    ShaderTagsFuzzReport report;
    {
        // The inner block destroys the shader, whose tag maps hold registry ids, before
        // ClearShaderTags runs.
        RuntimeShader shader;
        for (int s = 0; s < kSubShaders; ++s)
        {
            SubShader* subShader = new SubShader();
            // A missing byte counts as LOD 0. Bytes reach 2550 in steps of ten, so values above
            // 150 exceed the maximum of 1500 set below.
            subShader->SetLOD(s < (int)size ? data[s] * 10 : 0);
            for (int p = 0; p < kPassesPerSubShader; ++p)
                subShader->AddPass(new Pass(kPassNormal));
            shader.AddSubShader(subShader);
        }
        shader.SetMaximumLOD(1500);

        const size_t start = size < (size_t)kSubShaders ? size : (size_t)kSubShaders;
        const std::string text(reinterpret_cast<const char*>(data) + start, size - start);
        size_t begin = 0;
        // The <= lets empty text, or text after a final line end, still count as one empty value:
        // "a\n" gives "a" and "".
        while (begin <= text.size())
        {
            size_t end = text.find('\n', begin);
            if (end == std::string::npos)
                end = text.size();
            const std::string value = text.substr(begin, end - begin);
            const TagSlot& slot = kSlots[report.values % kSlotCount];
            SubShader& subShader = *shader.GetSubShader(slot.subShader);
            ShaderTagMap& tags = slot.pass < 0 ? subShader.GetTags() : subShader.GetPass(slot.pass)->GetTags();
            tags[GetShaderTagID(slot.tag)] = GetShaderTagID(value);
            int queue = 0;
            report.queues += ParseRenderQueueName(value, queue) ? 1 : 0;
            ++report.values;
            begin = end + 1;
        }

        shader.PostLoad();
        Check(shader.GetActiveSubShaderIndex() >= 0 && shader.GetActiveSubShaderIndex() < kSubShaders);
        // Here -1 is accepted, unlike for the active index, which has to name a real sub-shader.
        for (int path = 0; path < kPathCount; ++path)
            Check(shader.GetPathSubShaderIndex(path) >= -1 && shader.GetPathSubShaderIndex(path) < kSubShaders);
        for (int s = 0; s < kSubShaders; ++s)
        {
            const SubShader& subShader = *shader.GetSubShader(s);
            const int caster = subShader.GetShadowCasterPassIndex();
            Check(caster >= -1 && caster < kPassesPerSubShader);
            for (int p = 0; p < kPassesPerSubShader; ++p)
            {
                const int lightMode = subShader.GetPass(p)->GetLightMode();
                Check(lightMode >= 0 && lightMode < kLightModeCount);
            }
        }
        report.renderPaths = shader.GetActiveSubShader()->GetRenderPaths();
    }
    ClearShaderTags();
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> ShaderTagsSeeds()
{
    auto seed = [](const char* name, uint8_t firstLOD, uint8_t secondLOD, const std::string& values) {
        std::vector<uint8_t> bytes = {firstLOD, secondLOD};
        bytes.insert(bytes.end(), values.begin(), values.end());
        return std::pair<const char*, std::vector<uint8_t>>(name, bytes);
    };
    // Each seed has ten lines, one per slot. In "prepass" the first LOD is 2000, above the
    // maximum; in "unknown" the second Queue carries an offset too large for a 32-bit int.
    return {
        seed("forward", 30, 10,
             "Transparent+10\nForwardBase\nSoftVegetation\nForwardAdd\nyes\ntrue\nfalse\nOverlay-5\nVertex\n"
             "ShadowCaster"),
        seed("unknown", 10, 20, "Geometry+\nFoo\n\nforwardadd\n\nTRUE\nTrue\nBackground 99999999999\nVERTEXLMRGBM\nx"),
        seed("prepass", 200, 5, "AlphaTest\nPrePassBase\nsoftvegetation,other\nPrePassFinal\n1\nfalse\ntrue\n"
                                "Geometry -3\nShadowCollector\nAlways"),
    };
}
