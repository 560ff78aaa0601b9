// Writing and reading back the stored fields of a script object that holds a float[4096]
// and 64 int fields, through the script-field command lists and the block writer that
// object copies use, against memcpy of the same bytes out and back. Each reports the heap
// allocations and collector bytes it makes per iteration once warm; the array is read
// back into itself, so a steady state makes none.
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Brevix/Serialization/ScriptFieldCommands.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/RatioMain.h"
#include "platform/script_runtime/Describe.h"

namespace
{
// Used both in the class definition and in the manager's assembly list in main, so the two cannot
// drift apart.
const char* const kImage = "FieldBench.dll";
const int kFloatCount = 4096;
const int kIntCount = 64;

// One reference to a separate array and 64 ints stored inline, so a transfer meets both a large
// single block (16,384 bytes) and many small fields (256 bytes together).
struct Payload : brevix::Object
{
    brevix::Array<float>* samples;
    int32_t numbers[kIntCount];
    BREVIX_CLASS(Payload)
};

BREVIX_DEFINE_CLASS(Payload, brevix::Object, kImage, "Bench", "Payload", brevix::kTypePublic)
{
    // Static, because AddField receives bare c_str() pointers: the strings stay alive and in place
    // after this body returns.
    static std::string names[kIntCount];
    d.AddField("samples", &Payload::samples);
    for (int i = 0; i < kIntCount; ++i)
    {
        names[i] = "number" + std::to_string(i);
        // A member pointer cannot name one element of a C array, so each int is registered by its
        // byte offset instead: "number5" lies 20 bytes past the start of `numbers`.
        brevix::detail::AddField(d.klass(), names[i].c_str(), brevix::TypeOf<int32_t>(),
                                 (int32_t)(offsetof(Payload, numbers) + sizeof(int32_t) * (size_t)i), brevix::kFieldPublic);
    }
}

Payload* NewPayload()
{
    Payload* payload = brevix::New<Payload>();
    payload->samples = brevix::NewArray<float>(kFloatCount);
    for (int i = 0; i < kFloatCount; ++i)
        (*payload->samples)[(size_t)i] = (float)i * 0.5f;
    for (int i = 0; i < kIntCount; ++i)
        payload->numbers[i] = i * 3;
    return payload;
}

void BM_ScriptFieldsWriteRead(benchmark::State& state)
{
    Payload* payload = NewPayload();
    // Starts out null and is handed to both the writing and the reading transfer, so every round
    // trip shares one layout cache. It is owned here and released at the end of the function.
    ScriptFieldLayoutSlot slot{nullptr};
    BlockMemoryCacheWriter blocks(kMemTempAlloc);
    // One pass writes the payload into the blocks, then reads those blocks back into the same
    // payload. The values therefore stay the same, and each iteration starts from equal data.
    auto roundTrip = [&] {
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().Begin(blocks);
        TransferScriptFields(writer, payload, Payload::StaticClass(), &slot);
        // The writer is ended before the blocks and their length are taken for reading, so the
        // reader is set up on a finished stream.
        writer.GetCachedWriter().End();

        MemoryCacherReadBlocks stream(blocks.GetBlocks(), blocks.GetLength(), kMemoryCacheBlockSize);
        BinaryReadTransfer reader;
        reader.GetCachedReader().Begin(stream, 0, blocks.GetLength());
        TransferScriptFields(reader, payload, Payload::StaticClass(), &slot);
        reader.GetCachedReader().End();
    };
    // An untimed first pass fills the layout slot and gives the blocks their memory, keeping these
    // one-time allocations out of the counts.
    roundTrip();
    {
        // The inner scope ends the counters' life before the layout cache is freed, so they cover
        // little beyond the timed loop.
        ormel::bench::AllocationCounters counters(state);
        for (auto _ : state)
        {
            roundTrip();
            benchmark::ClobberMemory();
        }
    }
    // Doubled because each iteration moves the bytes out and back.
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)blocks.GetLength() * 2);
    FreeScriptFieldLayoutCache(slot.load());
}

void BM_MemcpyWriteRead(benchmark::State& state)
{
    Payload* payload = NewPayload();
    const size_t floatBytes = sizeof(float) * kFloatCount;
    const size_t intBytes = sizeof(int32_t) * kIntCount;
    // Holds an element count, the floats and the ints: 4 + 16,384 + 256 = 16,644 bytes. Being
    // static, it costs no heap allocation.
    static uint8_t buffer[sizeof(int32_t) + sizeof(float) * kFloatCount + sizeof(int32_t) * kIntCount];
    {
        ormel::bench::AllocationCounters counters(state);
        for (auto _ : state)
        {
            int32_t count = kFloatCount;
            memcpy(buffer, &count, sizeof(count));
            // The literal 4 is the size of the count ahead of the floats, so the ints begin at 4 +
            // 16,384 = 16,388. The reading half must use the same offsets.
            memcpy(buffer + 4, payload->samples->data(), floatBytes);
            memcpy(buffer + 4 + floatBytes, payload->numbers, intBytes);
            // Makes the compiler treat the buffer as read and changed here, so it cannot drop the
            // copies out or merge them with the copies back.
            benchmark::ClobberMemory();
            memcpy(&count, buffer, sizeof(count));
            memcpy(payload->samples->data(), buffer + 4, floatBytes);
            memcpy(payload->numbers, buffer + 4 + floatBytes, intBytes);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)sizeof(buffer) * 2);
}

BENCHMARK(BM_ScriptFieldsWriteRead);
BENCHMARK(BM_MemcpyWriteRead);
} // namespace

int main(int argc, char** argv)
{
    // Order matters: the runtime and the engine process come up first, then the classes are
    // registered, and only then can the manager be created by class. Its assembly names are set
    // before AfterLoad so that they are in place when it runs.
    StartScriptRuntime();
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    auto* manager = static_cast<BrevixManager*>(CreateObjectOfClass(kClassBrevixManager, 0, kMemManager, kCreateObjectDefault));
    manager->GetAssemblyNames() = {"OrmelEngine.dll", kImage};
    manager->AfterLoad(kAfterLoadDefault);
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_ScriptFieldsWriteRead", "BM_MemcpyWriteRead", 12.0}});
}
