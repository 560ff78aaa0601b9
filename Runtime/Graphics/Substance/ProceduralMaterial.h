#pragma once
// A material whose textures the procedural-texture kit computes at run time from a graph
// stored in a SubstanceArchive. It keeps the graph's inputs with their values, its output
// textures, a loading behaviour that decides when they are computed, and what the procedural
// texture system needs of it: the kit handle it shares with the materials linked together
// with it, its memory-budget levels, the images handed to the kit for image inputs and the
// clock of its "$time" input. The material part is an ordinary material's.

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Substance/SubstanceInput.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"
#include "Runtime/Shaders/Material.h"

class ProceduralTexture;
class SubstanceArchive;

// The kit handle shared by the materials linked into it, allocated under "Substance".
struct SubstanceLinkedData
{
    // The linked binary: the archive's for copies linked alone (flag 0x80), else the holder's.
    void* data;
    SubstanceHandle* handle;
    int32_t referenceCount;
    // The holder frees the binary with its last reference.
    bool ownsData;
};

// What an image input hands the kit.
struct TextureInputRecord
{
    Texture2D* source = nullptr;
    ImageBuffer* image = nullptr;
    // The record whose address is the input's pushed value.
    SubstanceInputImage* kitRecord = nullptr;
    // 16 bits a channel for the wide kit formats.
    uint16_t* wideBuffer = nullptr;
};

class ProceduralMaterial : public Ormel::Material
{
    ORMEL_DECLARE_OBJECT(ProceduralMaterial, Ormel::Material)
    ORMEL_DECLARE_SERIALIZE(ProceduralMaterial)
public:
    enum Flag : uint32_t
    {
        kFlagNotKept = 0x1,
        kFlagAnimated = 0x4,
        kFlagRecreateTextures = 0x8,
        kFlagComputeAllOutputs = 0x10,
        kFlagConstantSizeAndSeed = 0x20,
        kFlagComputeAfterLink = 0x40,
        kFlagLinkedDataInArchive = 0x80,
        kFlagBroken = 0x800,
        kFlagReadable = 0x1000,
        kFlagLastOfLinkBatch = 0x2000,
        kFlagRemoved = 0x4000,
        kFlagCacheWritten = 0x8000,
        kFlagCacheOff = 0x10000
    };
    enum LoadingBehavior : int32_t
    {
        // Linked when first needed, computed on request.
        kLoadOnRequest = 0,
        // Linked while loading (on the loading thread), computed after loading.
        kLoadWhileLoading = 1,
        // Linked and computed after loading.
        kLoadAfterLoading = 2,
        // As 2 while the archive is present; without it the stored images stay.
        kLoadStoredImages = 3,
        // As 1, with the outputs kept in the output cache.
        kLoadWhileLoadingCached = 4,
        // As 0, with the outputs kept in the output cache.
        kLoadOnRequestCached = 5
    };

    explicit ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Leaves the procedural texture system, releases the linked data and the image inputs.
    ~ProceduralMaterial() override;

    void AfterLoad(AfterLoadMode mode) override;
    void AfterLoadThreaded() override;

    // ---- Inputs (any thread) ------------------------------------------------------------------------
    // Under the input lock: records the value for the next computation when the input exists.
    void SetInputValue(const std::string& name, const SubstanceValue& value);
    // Under the input lock: stores the value as the input's kind and bounds allow.
    void ApplyInputValue(const std::string& name, const SubstanceValue& value);
    // One recursive lock for all procedural materials' inputs.
    static Mutex& GetInputLock();

    // ---- Generation ------------------------------------------------------------------------------------
    // Main thread, for animated materials: "$time" and a new computation when the update rate
    // says so.
    void UpdateAnimation(float time);
    void RequestGeneration();
    // Worker thread: the computation of the current entry; false when the kit was not started
    // and nothing is to be integrated.
    bool StartComputation(SubstanceOutputs& outputs);
    // Worker thread, from the kit's image request.
    void ApplyTextureInput(uint32_t inputIndex, const SubstanceInputImage& request);
    void ReleaseTextureInputs();
    void ReleaseLinkedData();
    // A copy for material instancing that shares the textures until its first generation.
    ProceduralMaterial* Clone();
    // A renderer's own copy is a clone.
    Ormel::Material* MakeInstanceCopy() override { return Clone(); }
    // After a master texture limit change or a reload of all textures: every generated or
    // stored image computed or uploaded again.
    static void ReloadAll(bool unload, bool reload);

    // ---- Output cache ---------------------------------------------------------------------------------
    std::string GetCacheFolder() const;
    bool ReadCachedOutputs(std::set<uint32_t>& cached);
    void WriteCachedOutputs(SubstanceOutputs& outputs, const std::set<uint32_t>& cached);
    bool ReadCacheFile(std::string& path, SubstanceOutputs& outputs, const std::string& folder,
                       ProceduralTexture* texture);
    bool WriteCacheFile(std::string& path, const std::string& folder, ProceduralTexture* texture,
                        const SubstanceOutputTexture& output);

    // ---- References -------------------------------------------------------------------------------------
    void ResolveReferences(bool threaded);
    void FixAlphaSourceUIDs();

    // ---- Fields the system, the linker and tests use -------------------------------------------------------
    uint32_t GetFlags() const { return std::atomic_ref<const uint32_t>(m_Flags).load(std::memory_order_acquire); }
    bool HasFlag(uint32_t flag) const { return (GetFlags() & flag) != 0; }
    void SetFlag(uint32_t flag) { std::atomic_ref<uint32_t>(m_Flags).fetch_or(flag, std::memory_order_acq_rel); }
    void ClearFlag(uint32_t flag) { std::atomic_ref<uint32_t>(m_Flags).fetch_and(~flag, std::memory_order_acq_rel); }
    bool IsBroken() const { return HasFlag(kFlagBroken); }
    int32_t GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int32_t behavior) { m_LoadingBehavior = behavior; }
    // Behaviours 4 and 5 keep their outputs in the output cache.
    bool UsesOutputCache() const { return m_LoadingBehavior == kLoadWhileLoadingCached || m_LoadingBehavior == kLoadOnRequestCached; }
    // Behaviours 0 and 5 compute only on request.
    bool ComputesOnRequest() const { return m_LoadingBehavior == kLoadOnRequest || m_LoadingBehavior == kLoadOnRequestCached; }
    SubstanceArchive* GetArchive() const { return m_Archive; }
    void SetArchiveReference(InstanceID archive) { m_SubstancePackage.SetInstanceID(archive); }
    InstanceID GetArchiveReference() const { return m_SubstancePackage.GetInstanceID(); }
    SubstanceLinkedData* GetLinkedData() const { return m_LinkedData; }
    void SetLinkedData(SubstanceLinkedData* data) { m_LinkedData = data; }
    SubstanceHandle* GetKitHandle() const { return m_LinkedData != nullptr ? m_LinkedData->handle : nullptr; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    std::vector<PPtr<ProceduralTexture>>& GetTextureReferences() { return m_Textures; }
    std::vector<ProceduralTexture*>& GetTextureCache() { return m_TextureCache; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    SubstanceInput* FindInput(const std::string& name);
    Hash128& GetHash() { return m_Hash; }
    int32_t GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int32_t rate) { m_AnimationUpdateRate = rate; }
    int32_t GetBatchID() const { return m_BatchID; }
    int32_t GetActiveBudgetLevel() const { return m_ActiveBudgetLevel; }
    void SetActiveBudgetLevel(int32_t level) { m_ActiveBudgetLevel = level; }
    int32_t GetIdleBudgetLevel() const { return m_IdleBudgetLevel; }
    std::vector<TextureInputRecord>& GetTextureInputs() { return m_TextureInputs; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }

private:
    // A texture of the cache left it (its destructor): its slot becomes null.
    friend class ProceduralTexture;
    void ForgetTexture(ProceduralTexture* texture);

    enum InputPass
    {
        kValuePass,
        kHintPass
    };
    void ApplyInputs(InputPass pass, std::set<uint32_t>& altered, bool& changed);
    void ApplyOutputs(bool firstPass, std::set<uint32_t>& altered, const std::set<uint32_t>& cached, bool& changed);
    void RecreateTextures();
    void ReportError(const char* message) const;
    // The archive's and the textures' references into pointers, on either thread.
    template <class T>
    T* ResolveReference(InstanceID identifier, bool threaded) const;

    int32_t m_ActiveBudgetLevel;
    int32_t m_IdleBudgetLevel;
    PPtr<SubstanceArchive> m_SubstancePackage;
    SubstanceArchive* m_Archive;
    SubstanceLinkedData* m_LinkedData;
    std::string m_PrototypeName;
    int32_t m_Width;
    int32_t m_Height;
    bool m_GenerateMipmaps;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_TextureCache;
    std::vector<SubstanceInput> m_Inputs;
    Hash128 m_Hash;
    std::vector<TextureInputRecord> m_TextureInputs;
    int32_t m_AnimationUpdateRate;
    float m_LastAnimationTime;
    uint32_t m_Flags;
    int32_t m_LoadingBehavior;
    int32_t m_BatchID;
};
