// Reading a material's 16 output cache files (256 x 256 RGBA32 with their mip chains) through
// ProceduralMaterial::ReadCacheFile, which checks each record, byte count and file length and
// takes the pixels into memory of the "Substance" label, against reading the same files with
// fopen, a malloc of their size, fread and fclose in the same run (goal: at most 1.2 times).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "bench/common/RatioMain.h"

namespace
{
// A CacheFolder, built on the first call of Folder, creates 16 textures and writes one cache file
// for each. Both benchmarks then read that same set: ReadCacheFiles through the material and the
// textures, FreadFiles through the stored paths. Both hold their results until the last file is
// read and free them inside the timed loop. main must register the classes before Folder runs, as
// it creates objects by class.
const int kFiles = 16;
const int kSide = 256;

struct CacheFolder
{
    std::string folder;
    std::vector<std::string> paths;
    ProceduralMaterial* material = nullptr;
    std::vector<ProceduralTexture*> textures;

    CacheFolder()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ormel-procedural-bench-XXXXXX";
        folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        material = static_cast<ProceduralMaterial*>(
            CreateObjectOfClass(kClassProceduralMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        const int mips = CalculateMipMapCount(kSide, kSide, 1);
        const int32_t bytes = int32_t(ComputeMipChainSize(kSide, kSide, kTexFormatRGBA32, mips));
        for (int i = 0; i < kFiles; ++i)
        {
            ProceduralTexture* texture = static_cast<ProceduralTexture*>(
                CreateObjectOfClass(kClassProceduralTexture, 0, kMemTexture, kCreateObjectDefault));
            // The upper half of the UID, 100 to 115, equals the number in the file's name below.
            // ReadCacheFile is given the folder and the texture, not the stored path, so the two
            // must agree.
            texture->SetSubstanceTextureUID(uint64_t(100 + i) << 32);
            texture->SetFormatClass(1);
            texture->SelectFormat();
            textures.push_back(texture);

            SubstanceOutputTexture record{};
            record.width = record.height = kSide;
            record.mipCount = uint8_t(mips);
            // 16 bytes of record, 4 of pixel byte count, then the pixels. A full chain from 256
            // down to 1 has 9 levels and 87,381 pixels, so 349,524 bytes and a file of 349,544.
            std::vector<uint8_t> file(20 + size_t(bytes), uint8_t(i));
            memcpy(file.data(), &record, 16);
            memcpy(file.data() + 16, &bytes, 4);
            paths.push_back(JoinPath(folder, std::to_string(100 + i) + ".cache"));
            WriteBytesToFile(file.data(), file.size(), paths.back());
        }
    }
    ~CacheFolder() { DeleteFileOrDirectory(folder); }
};

CacheFolder& Folder()
{
    // A function static and not a global, since a global would be built before main registers the
    // classes.
    static CacheFolder folder;
    return folder;
}

void ReadCacheFiles(benchmark::State& state)
{
    CacheFolder& cache = Folder();
    SubstanceOutputs outputs;
    for (auto _ : state)
    {
        for (ProceduralTexture* texture : cache.textures)
        {
            std::string path;
            if (!cache.material->ReadCacheFile(path, outputs, cache.folder, texture))
                state.SkipWithError("a cache file was refused");
        }
        benchmark::DoNotOptimize(outputs.begin()->second.pixels);
        // The pixels are left to the caller, who must free them under the label they were
        // allocated with. The map is cleared afterwards so that no freed pointer is left in it for
        // the next iteration.
        for (auto& [texture, output] : outputs)
            FreeWithLabel(output.pixels, kMemSubstance);
        outputs.clear();
    }
}

void FreadFiles(benchmark::State& state)
{
    CacheFolder& cache = Folder();
    std::vector<void*> buffers(kFiles);
    for (auto _ : state)
    {
        for (int i = 0; i < kFiles; ++i)
        {
            FILE* file = fopen(cache.paths[i].c_str(), "rb");
            fseek(file, 0, SEEK_END);
            const long size = ftell(file);
            fseek(file, 0, SEEK_SET);
            // The block takes the whole file, so it is 20 bytes larger than the pixels alone.
            buffers[i] = malloc(size_t(size));
            if (fread(buffers[i], 1, size_t(size), file) != size_t(size))
                state.SkipWithError("a file did not read");
            fclose(file);
        }
        benchmark::DoNotOptimize(buffers[0]);
        for (void* buffer : buffers)
            free(buffer);
    }
}

BENCHMARK(FreadFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadCacheFiles)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    RunClassInitHooks();
    return ormel::bench::RunWithRatios(argc, argv, {{"ReadCacheFiles", "FreadFiles", 1.2}});
}
