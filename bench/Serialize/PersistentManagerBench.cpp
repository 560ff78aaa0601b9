// The persistent manager's whole-file load of 100,000 small objects into one preallocated
// identifier range (as a level loads), and object by object through the identifier map,
// against a plain read of the same file's bytes and against reading the objects straight
// from the serialized file; and how far the main thread's integration runs past its time
// budget.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "support/EngineStart.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kObjectCount = 100000;

// A small stored asset: a name and two numbers.
class SmallAsset : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Material, NamedObject)
    ORMEL_DECLARE_SERIALIZE(SmallAsset)
public:
    explicit SmallAsset(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : NamedObject(label, mode) {}
    void AfterLoad(AfterLoadMode) override
    {
        // A little work per object, as assets do when they are readied.
        for (int i = 0; i < 32; ++i)
            m_Checksum = m_Checksum * 31 + m_Value + i;
        benchmark::DoNotOptimize(m_Checksum);
    }
    int32_t m_Value = 0;
    int32_t m_Checksum = 0;
};

template <class TransferFunction>
void SmallAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Checksum, "m_Checksum");
}
ORMEL_IMPLEMENT_TRANSFER(SmallAsset)
ORMEL_IMPLEMENT_CLASS(SmallAsset, nullptr, nullptr, nullptr);

std::string s_Folder;
std::string s_Path;

void WriteFixture()
{
    char pattern[] = "/tmp/ormel-persistent-bench-XXXXXX";
    s_Folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    s_Path = s_Folder + "/level0";
    SerializedFileWriter writer;
    SmallAsset* asset = static_cast<SmallAsset*>(CreateObjectOfClass(SmallAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    for (int i = 1; i <= kObjectCount; ++i)
    {
        asset->SetName(("asset" + std::to_string(i % 100)).c_str());
        asset->m_Value = i;
        writer.AddObject(i, *asset);
    }
    DeleteObject(asset);
    writer.WriteToFile(s_Path);
}

// A fresh manager; destroying it frees the objects still pending.
void FreshManager()
{
    DestroyPersistentManager();
    new PathNamePersistentManager();
}

void LoadWholeFile(benchmark::State& state, bool preallocate)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        FreshManager();
        state.ResumeTiming();
        int result = GetPersistentManager().LoadWholeFileThreaded(s_Path, nullptr, nullptr, -1, preallocate, nullptr);
        benchmark::DoNotOptimize(result);
    }
    FreshManager();
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void LoadWholeFilePreallocated(benchmark::State& state)
{
    LoadWholeFile(state, true);
}

void LoadWholeFileObjectByObject(benchmark::State& state)
{
    LoadWholeFile(state, false);
}

// The same objects read straight from the serialized file, without the manager: what the
// manager adds is the rest.
void ReadEveryObjectFromTheFile(benchmark::State& state)
{
    std::vector<Object*> objects((size_t)kObjectCount);
    for (auto _ : state)
    {
        SerializedFile file;
        ResourceImage* none[kResourceImageGroupCount] = {nullptr, nullptr, nullptr};
        file.OpenFromFile(s_Path, none, kSerializedFileCacheBlockSize, kSerializedFileCacheBlockCount, 0);
        for (int i = 1; i <= kObjectCount; ++i)
        {
            Object* object = nullptr;
            file.ReadObject(i, 2 * i, kCreateObjectFromNonMainThread, false, &object);
            objects[(size_t)i - 1] = object;
        }
        state.PauseTiming();
        for (Object* object : objects)
            if (object != nullptr)
                Object::DestructAndFree(object);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void PlainReadOfTheFile(benchmark::State& state)
{
    std::vector<char> bytes((size_t)GetFileLength(s_Path));
    for (auto _ : state)
    {
        FILE* file = fopen(s_Path.c_str(), "rb");
        size_t read = file != nullptr ? fread(bytes.data(), 1, bytes.size(), file) : 0;
        if (file != nullptr)
            fclose(file);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

// The loading thread waits in DrainPendingActivations while the main thread integrates
// with a budget; each call that stops for the budget is timed against it.
void IntegrationOvershoot(benchmark::State& state)
{
    const double budget = (double)state.range(0) / 1e6;
    double overshootSum = 0.0;
    double overshootMax = 0.0;
    int64_t budgetedCalls = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        FreshManager();
        PersistentManager& manager = GetPersistentManager();
        manager.LoadWholeFileThreaded(s_Path, nullptr, nullptr, -1, true, nullptr);
        std::thread loadingThread([&] { manager.DrainPendingActivations(); });
        state.ResumeTiming();
        while (manager.HasPendingActivations())
        {
            auto start = std::chrono::steady_clock::now();
            manager.IntegrateWithinBudget(budget);
            double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Only calls that stopped for the budget count: not those before the loading
            // thread allowed integration, nor the last one, which ran out of objects.
            if (manager.HasPendingActivations() && spent >= budget)
            {
                double overshoot = std::max(0.0, spent - budget);
                overshootSum += overshoot;
                overshootMax = std::max(overshootMax, overshoot);
                ++budgetedCalls;
            }
        }
        state.PauseTiming();
        loadingThread.join();
        // The integrated objects are in the map: they go with the rest.
        dynamic_array<Object*> objects;
        FindObjectsOfClass(SmallAsset::kClassID, &objects, false);
        for (Object* object : objects)
            DeleteObject(object);
        state.ResumeTiming();
    }
    state.counters["budget_us"] = budget * 1e6;
    state.counters["budgeted_calls"] = (double)budgetedCalls;
    state.counters["mean_overshoot_us"] = budgetedCalls > 0 ? overshootSum / (double)budgetedCalls * 1e6 : 0.0;
    state.counters["max_overshoot_us"] = overshootMax * 1e6;
}

BENCHMARK(LoadWholeFilePreallocated)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWholeFileObjectByObject)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadEveryObjectFromTheFile)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadOfTheFile)->Unit(benchmark::kMillisecond);
BENCHMARK(IntegrationOvershoot)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    SetBaseFolderPath("");
    new PathNamePersistentManager();
    WriteFixture();
    int result = ormel::bench::RunWithRatios(argc, argv,
                                             {{"LoadWholeFilePreallocated", "PlainReadOfTheFile"},
                                              {"LoadWholeFileObjectByObject", "PlainReadOfTheFile"},
                                              {"LoadWholeFilePreallocated", "ReadEveryObjectFromTheFile", 2.0},
                                              {"ReadEveryObjectFromTheFile", "PlainReadOfTheFile"}});
    DestroyPersistentManager();
    DeleteFileOrDirectory(s_Folder);
    return result;
}
