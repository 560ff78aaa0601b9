// Reading a controller constant: a stored controller whose defaults hold two arrays of 64k
// 32-bit values (ints and floats) and whose state holds a leaf list of 64k clip identifiers,
// read with its checks into a fresh asset's allocator, against a memcpy of the same bytes
// (goal: within 3x). The read allocates the records and the arrays and checks every index.

#include <benchmark/benchmark.h>

#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Animator/corvane/ConstantStoredForm.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "bench/common/RatioMain.h"

namespace
{
using namespace corvane::animation;
// 64 * 1024 is 65536 elements. Each element takes four bytes, so one array is 262144 bytes and the
// three large ones filled below come to 786432.
const uint32_t kValues = 64 * 1024;

template <class T>
T* Make(corvane::memory::Allocator& allocator, size_t alignment = 8)
{
    // Constructed in place in the allocator's memory. Nothing here deletes the record, so its
    // storage lasts as long as the allocator's.
    return new (allocator.Allocate(sizeof(T), alignment)) T();
}

// Writes first, first + 1 and so on. With floats from 0.5 the last value is 65535.5, which a float
// still holds exactly.
template <class T>
T* Fill(corvane::memory::Allocator& allocator, uint32_t count, T first)
{
    T* values = static_cast<T*>(allocator.Allocate(sizeof(T) * count, 4));
    for (uint32_t i = 0; i < count; ++i)
        values[i] = first + (T)i;
    return values;
}

// Builds the controller in a local ControllerConstantData and keeps its written bytes; the object
// graph itself ends with the constructor.
struct StoredController
{
    dynamic_array<uint8_t> bytes;

    StoredController()
    {
        // Both setup calls come before the first allocation from the data's allocator. main does
        // not make them, so each benchmark has to call GetStored before it touches engine memory.
        Thread::SetCurrentThreadAsMainThread();
        InitializeMemoryManagerThread();
        ControllerConstantData data;
        corvane::memory::Allocator& a = data.m_Allocator;
        ControllerConstant* controller = Make<ControllerConstant>(a);
        ValueArray* defaults = Make<ValueArray>(a);
        defaults->m_IntValues.Set(Fill<int32_t>(a, kValues, 0));
        defaults->m_IntCount = kValues;
        defaults->m_FloatValues.Set(Fill<float>(a, kValues, 0.5f));
        defaults->m_FloatCount = kValues;
        controller->m_DefaultValues.Set(defaults);
        StateConstant* state = Make<StateConstant>(a);
        LeafInfoConstant* leaf = Make<LeafInfoConstant>(a);
        leaf->m_IDArray.Set(Fill<uint32_t>(a, kValues, 1u));
        leaf->m_Count = kValues;
        state->m_LeafInfoArray.Set(leaf);
        // The state is given no blend tree array, so its single index entry is -1 instead of a
        // position in one.
        state->m_BlendTreeConstantIndexArray.Set(Fill<int32_t>(a, 1, -1));
        state->m_BlendTreeCount = 1;
        StateMachineConstant* machine = Make<StateMachineConstant>(a);
        // An array of one element: a single pointer slot made by Make stands for the whole array,
        // which matches the count of 1 set below.
        auto* states = Make<corvane::OffsetPtr<StateConstant>>(a);
        states->Set(state);
        machine->m_StateConstantArray.Set(states);
        machine->m_StateConstantCount = 1;
        auto* machines = Make<corvane::OffsetPtr<StateMachineConstant>>(a);
        machines->Set(machine);
        controller->m_StateMachineArray.Set(machines);
        controller->m_StateMachineCount = 1;
        data.m_Controller = controller;
        // 4 * 65536 * 4 is 1048576, more than the 786432 bytes of the three filled arrays.
        data.m_ControllerSize = 4 * kValues * 4;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().Begin(sink);
        WriteControllerConstantData(data, transfer);
        transfer.GetCachedWriter().End();
    }
};

StoredController& GetStored()
{
    // Built on the first call and shared by both benchmarks. They call this ahead of their timed
    // loops, so the building is not measured.
    static StoredController stored;
    return stored;
}

void ReadControllerConstant(benchmark::State& state)
{
    StoredController& stored = GetStored();
    for (auto _ : state)
    {
        // Declared inside the loop, so every iteration reads into an empty allocator and the time
        // includes giving that memory back.
        ControllerConstantData data;
        MemoryCacheReader source(stored.bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Begin(source, 0, stored.bytes.size());
        benchmark::DoNotOptimize(ReadControllerConstantData(data, transfer, "bench"));
        transfer.GetCachedReader().End();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)stored.bytes.size());
}

void CopyBytes(benchmark::State& state)
{
    StoredController& stored = GetStored();
    // Allocated once outside the loop, so the baseline times the copy without an allocation.
    std::vector<uint8_t> target(stored.bytes.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), stored.bytes.data(), stored.bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)stored.bytes.size());
}

BENCHMARK(ReadControllerConstant);
BENCHMARK(CopyBytes);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"ReadControllerConstant", "CopyBytes", 3.0}});
}
