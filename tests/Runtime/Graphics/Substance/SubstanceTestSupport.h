#pragma once
// Procedural materials on the recording device with a live procedural texture system: a
// fixture that makes the device and the system, points the download cache at a folder of its
// own and resets the kit's testing record; archives holding colour graphs, textures and
// materials made in code as the loading code would leave them; and their computation.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceArchive.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Misc/CachingManager.h"
#include "support/SubstanceGraphs.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

// "Format" values.
const int kFormatPVRTC = 0;
const int kFormatRGBA = 1;

// Colours of constant-colour graphs that several tests compute.
const float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
const float kGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};

struct ColorGraphSpec
{
    const char* name;
    uint32_t base;
    float color[4];
    int log2Side;
};

class SubstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        m_Device = new RecordingGfxDevice();
        SetGfxDevice(m_Device);
        substanceKitResetTesting();
        s_CacheFolder = m_Folder.path;
        SetCacheLibraryFolderFunction([] { return s_CacheFolder; });
        CreateSubstanceSystem();
    }
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObject(FindObjectByInstanceID(*it));
        m_Objects.clear();
        DestroySubstanceSystem();
        DestroyCachingManager();
        SetCacheLibraryFolderFunction(nullptr);
        substanceKitResetTesting();
        SetGfxDevice(nullptr);
        delete m_Device;
        gGraphicsCaps = m_SavedCaps;
    }

    SubstanceSystem& System() { return *GetSubstanceSystem(); }
    GfxCallLog& Calls() { return m_Device->GetCalls(); }

    // Objects made here are destroyed at the end of the test, last made first.
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }
    void Destroy(Object* object)
    {
        m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), object->GetInstanceID()), m_Objects.end());
        DeleteObject(object);
    }

    SubstanceArchive* MakeArchive(const std::vector<texkit::KitGraph>& graphs)
    {
        SubstanceArchive* archive = static_cast<SubstanceArchive*>(
            CreateObjectOfClass(kClassSubstanceArchive, 0, kMemBaseObject, kCreateObjectDefault));
        archive->Reset();
        std::vector<uint8_t> package = MakePackage(graphs);
        archive->SetPackageData(package.data(), package.size());
        return Keep(archive);
    }
    SubstanceArchive* MakeArchive(const std::vector<ColorGraphSpec>& specs)
    {
        std::vector<texkit::KitGraph> graphs;
        for (const ColorGraphSpec& spec : specs)
            graphs.push_back(MakeColorGraph(spec.name, spec.base, spec.color, spec.log2Side));
        return MakeArchive(graphs);
    }

    // A texture of the graph output with the original UID, in the format class, its alpha
    // taken from the output's alpha channel.
    ProceduralTexture* MakeTexture(uint32_t originalUID, int format = kFormatRGBA, int mips = 1)
    {
        ProceduralTexture* texture =
            static_cast<ProceduralTexture*>(CreateTextureObjectOfClass(kClassProceduralTexture, kMemTexture));
        texture->SetName("Output");
        texture->SetSubstanceTextureUID(uint64_t(originalUID) << 32);
        texture->SetFormatClass(format);
        texture->SetMipmapCount(mips);
        texture->SetAlphaSourceIsGrayscale(false);
        texture->SelectFormat();
        return Keep(texture);
    }

    // The inputs of a colour graph from base b as a material stores them: "$outputsize" and
    // "color", each with its UID and index in a link of the graph alone.
    static std::vector<SubstanceInput> ColorInputs(uint32_t base, const float color[4], int log2Side)
    {
        SubstanceInput size;
        size.name = "$outputsize";
        size.internalType = 8;
        size.internalIdentifier = base + kGraphSizeInput;
        size.internalIndex = 0;
        size.value.scalar[0] = size.value.scalar[1] = float(log2Side);
        size.flags = kSubstanceInputPush;
        size.alteredTexturesUID.insert(base + kGraphColorOutput);
        SubstanceInput tint;
        tint.name = "color";
        tint.internalType = 3;
        tint.internalIdentifier = base + kGraphColorInput;
        tint.internalIndex = 1;
        std::copy(color, color + 4, tint.value.scalar);
        tint.flags = kSubstanceInputPush;
        tint.alteredTexturesUID.insert(base + kGraphColorOutput);
        return {size, tint};
    }

    // A material of the archive with the textures and inputs, as read from a file, then
    // finished as an object made in code (which resolves it and queues it by its behaviour).
    ProceduralMaterial* MakeMaterial(SubstanceArchive* archive, const std::vector<ProceduralTexture*>& textures,
                                     const std::vector<SubstanceInput>& inputs, const char* prototype,
                                     int behaviour = ProceduralMaterial::kLoadAfterLoading, uint32_t flags = 0,
                                     bool finish = true)
    {
        ProceduralMaterial* material = static_cast<ProceduralMaterial*>(
            CreateObjectOfClass(kClassProceduralMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        material->Reset();
        material->SetName(prototype);
        material->SetPrototypeName(prototype);
        material->SetArchiveReference(archive != nullptr ? archive->GetInstanceID() : 0);
        for (ProceduralTexture* texture : textures)
        {
            material->GetTextureReferences().push_back(texture);
            texture->SetMaterialInstanceID(material->GetInstanceID());
        }
        material->GetInputs() = inputs;
        material->SetLoadingBehavior(behaviour);
        material->SetFlag(flags);
        Keep(material);
        if (finish)
            material->AfterLoad(kAfterLoadInstantiate);
        return material;
    }

    // A material with one texture of the archive's colour graph from base b.
    ProceduralMaterial* MakeColorMaterial(SubstanceArchive* archive, uint32_t base, const float color[4],
                                          int log2Side, const char* prototype,
                                          int behaviour = ProceduralMaterial::kLoadAfterLoading,
                                          uint32_t flags = ProceduralMaterial::kFlagReadable, int format = kFormatRGBA)
    {
        ProceduralTexture* texture = MakeTexture(base + kGraphColorOutput, format);
        return MakeMaterial(archive, {texture}, ColorInputs(base, color, log2Side), prototype, behaviour, flags);
    }

    // Links and computes everything queued, integrating on this thread. The worker's pass runs
    // on after the batch completes, so it is waited for too: materials queued next would
    // otherwise be linked one by one as they arrive instead of together.
    void ComputeAll()
    {
        System().WaitForBatch(nullptr);
        while (!System().IsWorkerIdle())
            Thread::Sleep(0.001);
    }

    // The first pixel that a readable material's RGBA32 texture kept of its last image.
    static std::vector<uint8_t> FirstPixel(const ProceduralTexture& texture)
    {
        const dynamic_array<uint8_t>& data = texture.GetBakedData();
        if (data.size() < 4)
            return {};
        return {data[0], data[1], data[2], data[3]};
    }

    RecordingGfxDevice* m_Device = nullptr;
    GraphicsCaps m_SavedCaps;
    TemporaryDirectory m_Folder;
    std::vector<InstanceID> m_Objects;
    static inline std::string s_CacheFolder;
};

// The pixels a recorded upload handed the device.
inline std::vector<uint8_t> UploadedBytes(const GfxCall& upload)
{
    const uint8_t* bytes = upload.Bytes(2);
    return std::vector<uint8_t>(bytes, bytes + upload.ByteCount(2));
}

// The argument positions of the recorded UploadTexture2D.
enum UploadArgument
{
    kUploadTexture = 0,
    kUploadBytes = 2,
    kUploadSize = 3,
    kUploadWidth = 4,
    kUploadHeight = 5,
    kUploadFormat = 6,
    kUploadMipCount = 7,
    kUploadFlags = 8,
    kUploadMipSkip = 9
};
