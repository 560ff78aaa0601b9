// Setting a float on a material whose shader declares it and whose passes read it for no
// state or shadow hash (saved value, live sheet, the check that no hash needs it), against
// the live sheet's own SetFloat on the same names (goal: within 1.5x). Each loop sets the 16
// floats of the shader's properties. The ratio is printed last.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kFloats = 16;

struct Setup
{
    RecordingGfxDevice device{kGfxRendererOpenGLES30};
    Shader* shader = nullptr;
    Ormel::Material* material = nullptr;
    Glintmark::PropertySheet* sheet = nullptr;
    std::vector<FastPropertyName> names;

    Setup()
    {
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        SetGfxDevice(&device);
        std::string text = "Shader \"Bench/Floats\" { Properties {";
        for (int i = 0; i < kFloats; ++i)
        {
            const std::string name = "_Value" + std::to_string(i);
            text += " " + name + " (\"v\", Float) = 1";
            names.push_back(FastPropertyName(name.c_str()));
        }
        // One property feeds the blend state: the others feed no hash.
        text += " _SrcBlend (\"s\", Float) = 1 } SubShader { Pass { Blend [_SrcBlend] Zero } } }";
        shader = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
        shader->SetScript(text);
        material = Ormel::Material::CreateFromShader(shader, 0);
        sheet = new Glintmark::PropertySheet(material->GetProperties());
    }
};

Setup& GetSetup()
{
    static Setup setup;
    return setup;
}

void SheetSetFloat(benchmark::State& state)
{
    Setup& setup = GetSetup();
    float value = 0.0f;
    for (auto _ : state)
    {
        for (FastPropertyName name : setup.names)
            setup.sheet->SetFloat(name, value);
        value += 1.0f;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFloats);
}

void MaterialSetFloat(benchmark::State& state)
{
    Setup& setup = GetSetup();
    float value = 0.0f;
    for (auto _ : state)
    {
        for (FastPropertyName name : setup.names)
            setup.material->SetFloat(name, value);
        value += 1.0f;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFloats);
}

BENCHMARK(SheetSetFloat);
BENCHMARK(MaterialSetFloat);
} // namespace

int main(int argc, char** argv)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    RunClassInitHooks();
    return ormel::bench::RunWithRatios(argc, argv, {{"MaterialSetFloat", "SheetSetFloat", 1.5}});
}
