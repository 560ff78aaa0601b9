// Resolving shader property values, each against the plain look-up it stands for, in the
// same run: every built-in vector through ResolveVectorProperty against indexing the
// device's built-in table (goal: within 1.5x), and the 32 ordinary floats of a sheet
// through ResolveFloatProperty against std::map::find on the same keys (goal: within
// 1.3x). Each loop adds up the first components it finds. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kSheetFloats = 32;

struct Setup
{
    RecordingGfxDevice device;
    std::vector<FastPropertyName> builtins;
    std::vector<FastPropertyName> ordinary;
    Glintmark::PropertySheet sheet;
    std::map<int32_t, float> map;

    Setup()
    {
        SetGfxDevice(&device);
        for (int i = 0; i < kShaderVecCount; ++i)
        {
            builtins.push_back(FastPropertyName(GetBuiltinVectorName(i)));
            device.GetBuiltinParamValues().SetVectorParam(i, Vector4f((float)i, 0, 0, 0));
        }
        for (int i = 0; i < kSheetFloats; ++i)
        {
            // Registered in an order other than the look-ups' and with other names between,
            // as a material's properties are.
            FastPropertyName name(("_Property" + std::to_string((i * 7) % kSheetFloats)).c_str());
            FastPropertyName(("_Unrelated" + std::to_string(i)).c_str());
            ordinary.push_back(name);
            sheet.SetFloat(name, (float)i);
            map.emplace(name.index, (float)i);
        }
    }
};

Setup& GetSetup()
{
    static Setup setup;
    return setup;
}

void IndexingTheBuiltinTable(benchmark::State& state)
{
    Setup& setup = GetSetup();
    const BuiltinParamValues& values = setup.device.GetBuiltinParamValues();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (FastPropertyName name : setup.builtins)
            sum += values.GetVectorParam(GetBuiltinIDIndex(name.index)).x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)setup.builtins.size());
}

void ResolveVectorPropertyOfTheBuiltins(benchmark::State& state)
{
    Setup& setup = GetSetup();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (FastPropertyName name : setup.builtins)
        {
            ShaderPropertySource code;
            sum += Glintmark::ResolveVectorProperty(&setup.sheet, name, code)->x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)setup.builtins.size());
}

void MapFindOfTheSameKeys(benchmark::State& state)
{
    Setup& setup = GetSetup();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (FastPropertyName name : setup.ordinary)
            sum += setup.map.find(name.index)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)setup.ordinary.size());
}

void ResolveFloatPropertyInASheetOf32(benchmark::State& state)
{
    Setup& setup = GetSetup();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (FastPropertyName name : setup.ordinary)
        {
            ShaderPropertySource code;
            sum += *Glintmark::ResolveFloatProperty(&setup.sheet, name, code);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)setup.ordinary.size());
}

BENCHMARK(IndexingTheBuiltinTable);
BENCHMARK(ResolveVectorPropertyOfTheBuiltins);
BENCHMARK(MapFindOfTheSameKeys);
BENCHMARK(ResolveFloatPropertyInASheetOf32);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"ResolveVectorPropertyOfTheBuiltins", "IndexingTheBuiltinTable", 1.5},
                                        {"ResolveFloatPropertyInASheetOf32", "MapFindOfTheSameKeys", 1.3}});
}
