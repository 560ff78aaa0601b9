// Serialized data against the plain copies beneath it: a 1 MiB float array read through the
// binary read transfer against memcpy of the same bytes, and a file read through
// FileCacherRead value by value against the same blocks read by hand, and whole against
// one fread.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "bench/common/RatioMain.h"

namespace
{
const size_t kFloatCount = (1 << 20) / sizeof(float);
const size_t kFileSize = 8 << 20;

// The stream of one float array: its count, then 1 MiB of floats.
const dynamic_array<uint8_t>& FloatStream()
{
    static dynamic_array<uint8_t> stream = [] {
        dynamic_array<float> values;
        values.resize_uninitialized(kFloatCount);
        for (size_t i = 0; i < kFloatCount; ++i)
            values[i] = (float)i;
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().Begin(sink);
        transfer.Transfer(values, "values");
        transfer.GetCachedWriter().End();
        return bytes;
    }();
    return stream;
}

void TransferFloatArray(benchmark::State& state)
{
    const dynamic_array<uint8_t>& stream = FloatStream();
    dynamic_array<float> values;
    for (auto _ : state)
    {
        MemoryCacheReader source(stream);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Begin(source, 0, stream.size());
        transfer.Transfer(values, "values");
        transfer.GetCachedReader().End();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(kFloatCount * sizeof(float)));
}

void MemcpyFloatArray(benchmark::State& state)
{
    const dynamic_array<uint8_t>& stream = FloatStream();
    dynamic_array<float> values;
    values.resize_uninitialized(kFloatCount);
    for (auto _ : state)
    {
        memcpy(values.data(), stream.data() + sizeof(int32_t), kFloatCount * sizeof(float));
        benchmark::DoNotOptimize(values.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(kFloatCount * sizeof(float)));
}

const std::string& DataFile()
{
    static std::string path = [] {
        std::string file = "/tmp/ormel-bench-" + std::to_string(getpid()) + ".data";
        std::string bytes(kFileSize, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (char)(i * 31);
        WriteBytesToFile(bytes.data(), bytes.size(), file);
        return file;
    }();
    return path;
}

const size_t kBlockSize = 7168;

// Every 4-byte value of the file in turn: through the cached reader, or by hand from the
// same blocks.
void FileCacherReadValues(benchmark::State& state)
{
    for (auto _ : state)
    {
        FileCacherRead cacher(DataFile(), kBlockSize, 2);
        CachedReader reader;
        reader.Begin(cacher, 0, kFileSize);
        uint32_t sum = 0;
        for (size_t i = 0; i < kFileSize / 4; ++i)
        {
            uint32_t value;
            reader.Read(value);
            sum += value;
        }
        reader.End();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFileSize);
}

// What the cached reader does, with nothing around it: the file through stdio in blocks of
// the reader's size, each value copied out of the block.
void FreadBlocksValues(benchmark::State& state)
{
    static uint8_t block[kBlockSize];
    for (auto _ : state)
    {
        FILE* file = fopen(DataFile().c_str(), "rb");
        uint32_t sum = 0;
        size_t bytes;
        while ((bytes = fread(block, 1, kBlockSize, file)) != 0)
            for (size_t offset = 0; offset + 4 <= bytes; offset += 4)
            {
                uint32_t value;
                memcpy(&value, block + offset, 4);
                sum += value;
            }
        fclose(file);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFileSize);
}

// The whole file in one read: whole blocks bypass the cache.
void FileCacherReadWhole(benchmark::State& state)
{
    std::string bytes(kFileSize, '\0');
    for (auto _ : state)
    {
        FileCacherRead cacher(DataFile(), kBlockSize, 2);
        CachedReader reader;
        reader.Begin(cacher, 0, kFileSize);
        reader.Read(bytes.data(), kFileSize);
        reader.End();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFileSize);
}

void FreadWhole(benchmark::State& state)
{
    std::string bytes(kFileSize, '\0');
    for (auto _ : state)
    {
        FILE* file = fopen(DataFile().c_str(), "rb");
        benchmark::DoNotOptimize(fread(bytes.data(), 1, kFileSize, file));
        fclose(file);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFileSize);
}

BENCHMARK(TransferFloatArray);
BENCHMARK(MemcpyFloatArray);
BENCHMARK(FileCacherReadValues);
BENCHMARK(FreadBlocksValues);
BENCHMARK(FileCacherReadWhole);
BENCHMARK(FreadWhole);
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    int result = ormel::bench::RunWithRatios(argc, argv,
                                             {{"TransferFloatArray", "MemcpyFloatArray", 1.5},
                                              {"FileCacherReadValues", "FreadBlocksValues", 2.5},
                                              {"FileCacherReadWhole", "FreadWhole", 1.2}});
    unlink(DataFile().c_str());
    return result;
}
