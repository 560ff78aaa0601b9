// Applying animated floats through bound handles: 1,000 handles on the float fields of 250
// lights (four each) written with WriteBoundFloat, against 1,000 plain stores to the same
// fields through their addresses (goal: within 2x). A handle write also compares the old
// value to report the change, which the plain stores do not.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kLights = 250;
const char* const kFields[] = {"m_Intensity", "m_Range", "m_SpotAngle", "m_Color.g"};

// The hash for a binding's path and attribute, taken over the text without its terminating zero.
uint32_t Crc(const char* text)
{
    return (uint32_t)crc32(0L, reinterpret_cast<const Bytef*>(text), (uInt)std::strlen(text));
}

// What both benchmarks run over. handles[i] and fields[i] name the same float, so both loops visit
// the same memory in the same order.
struct HandleFixture
{
    std::vector<BoundValueHandle> handles;
    std::vector<float*> fields;
    std::vector<float> values;

    HandleFixture()
    {
        ormel::bench::StartEngineWithClasses();
        Transform* root = CreateGameObjectWithComponents("rig", "Transform", nullptr)->QueryComponent<Transform>();
        for (int l = 0; l < kLights; ++l)
        {
            const std::string name = "lamp" + std::to_string(l);
            Transform* lamp =
                CreateGameObjectWithComponents(name.c_str(), "Transform", "Light", nullptr)->QueryComponent<Transform>();
            lamp->SetParent(root, 0);
            for (const char* field : kFields)
            {
                GenericBinding binding;
                binding.path = Crc(name.c_str());
                binding.classID = kClassLight;
                binding.attribute = Crc(field);
                BoundValueHandle handle;
                // Only a handle resolved to a plain float is kept, and only then is targetPtr read
                // as a float address. One that resolves otherwise is left out of both vectors, so
                // they stay the same length: 250 lights times 4 fields gives 1,000 when all
                // resolve.
                if (ResolveFloatBinding(GetAnimationBindingRegistry(), binding, *lamp, handle) == kBoundFloatValueType)
                {
                    handles.push_back(handle);
                    fields.push_back(static_cast<float*>(handle.targetPtr));
                }
            }
        }
        values.resize(handles.size());
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = 0.001f * (float)i;
    }
};

HandleFixture& GetHandleFixture()
{
    // Built on first use, before the timed loop, and shared by both benchmarks.
    static HandleFixture fixture;
    return fixture;
}

void WriteBoundHandles(benchmark::State& state)
{
    HandleFixture& f = GetHandleFixture();
    // As the animator's writes hold them: the handles and values of one pass.
    const BoundValueHandle* handles = f.handles.data();
    const float* values = f.values.data();
    const size_t count = f.handles.size();
    float offset = 0.0f;
    for (auto _ : state)
    {
        // Moves the values on between passes: handle 5 gets 1.005, then 2.005. With constant
        // values, passes after the first would compare equal and report no change.
        offset += 1.0f;
        bool changed = false;
        // The write sits on the right of |=, so it runs for each handle even once changed is true;
        // a short-circuiting || would skip the rest.
        for (size_t i = 0; i < count; ++i)
            changed |= WriteBoundFloat(handles[i], values[i] + offset);
        benchmark::DoNotOptimize(changed);
        // Makes the compiler treat the stores as seen, so it can't drop those a later pass
        // overwrites.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)f.handles.size());
}

void DirectStores(benchmark::State& state)
{
    HandleFixture& f = GetHandleFixture();
    float* const* fields = f.fields.data();
    const float* values = f.values.data();
    const size_t count = f.fields.size();
    float offset = 0.0f;
    for (auto _ : state)
    {
        offset += 1.0f;
        // The same sum as in the handle loop, so the difference between the two is the cost of
        // going through a handle.
        for (size_t i = 0; i < count; ++i)
            *fields[i] = values[i] + offset;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)f.fields.size());
}

BENCHMARK(WriteBoundHandles);
BENCHMARK(DirectStores);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"WriteBoundHandles", "DirectStores", 2.0}});
}
