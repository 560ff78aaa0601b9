#include "Runtime/Graphics/Substance/SubstanceArchive.h"

#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceSystem.h"

namespace
{
// The material whose linking is under way: the linker's callback renames its UIDs.
ProceduralMaterial* s_PackedMaterial = nullptr;

const int kLinkedDataAlignment = 32;
const uint32_t kNoInputIndex = 0xFFFFFFFF;

void ReportError(const std::string& message, InstanceID object)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, object, 0);
}

void ReportWarning(const std::string& message, InstanceID object)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeWarning, object, 0);
}

void MarkBroken(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->SetFlag(ProceduralMaterial::kFlagBroken);
}

// A linker context with the renaming callback and a handle on it.
struct Linker
{
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* handle = nullptr;

    bool Create(bool withCallback)
    {
        if (substanceLinkerContextInit(&context, kSubstanceLinkerVersion, 19) != 0)
            return false;
        if (withCallback && substanceLinkerContextSetCallback(context, kSubstanceCallbackLinkerUIDChanged,
                                                              reinterpret_cast<void*>(OnLinkerUIDChanged)) != 0)
            return false;
        return substanceLinkerHandleInit(&handle, context) == 0;
    }
    ~Linker()
    {
        if (handle != nullptr)
            substanceLinkerHandleRelease(handle);
        if (context != nullptr)
            substanceLinkerContextRelease(context);
    }
};

SubstanceContext* KitContext()
{
    SubstanceSystem* system = GetSubstanceSystem();
    return system != nullptr ? system->GetContext() : nullptr;
}

// Materials whose first input has no identifier learn every input's UID from a link of the
// package alone: the input at "internalIndex" of the linked result. False when the linker
// fails; a render handle that cannot be made leaves the identifiers as they are.
bool IdentifyInputs(ProceduralMaterial& material, SubstanceArchive& archive)
{
    Linker linker;
    const void* data = nullptr;
    size_t size = 0;
    if (!linker.Create(false) ||
        substanceLinkerHandlePushAssemblyMemory(linker.handle, archive.GetPackageData(),
                                                size_t(archive.GetPackageSize())) != 0 ||
        substanceLinkerHandleLink(linker.handle, &data, &size) != 0)
        return false;
    SubstanceHandle* handle = nullptr;
    if (substanceHandleInit(&handle, KitContext(), data, size, nullptr) != 0)
        return true;
    for (SubstanceInput& input : material.GetInputs())
    {
        SubstanceInputDesc desc;
        if (substanceHandleGetInputDesc(handle, input.internalIndex, &desc) == 0)
            input.internalIdentifier = desc.uid;
    }
    substanceHandleRelease(handle);
    return true;
}

void* CopyLinkedBinary(const void* data, size_t size)
{
    void* copy = MallocWithLabel(size, kLinkedDataAlignment, kMemSubstance, kAllocateOptionQuiet, "", __LINE__);
    if (copy != nullptr)
        memcpy(copy, data, size);
    return copy;
}
} // namespace

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Pushed(false)
{
}

SubstanceArchive::~SubstanceArchive()
{
    ObjectRegistryUnlock();
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->RemoveArchive(this);
    ObjectRegistryLock();
    for (auto& [name, data] : m_LinkedData)
        FreeWithLabel(data, kMemSubstance);
    m_LinkedData.clear();
    m_PushedPrototypes.clear();
    m_PackageData.clear_dealloc();
}

template <class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(SubstanceArchive)

bool SubstanceArchive::SaveLinkedData(const std::string& prototype, const void* data, size_t size)
{
    if (HasLinkedData(prototype))
    {
        ReportWarning("Trying to save linked substance data to a package that already has it", GetInstanceID());
        return false;
    }
    void* copy = CopyLinkedBinary(data, size);
    if (copy == nullptr)
    {
        ReportWarning("Could not allocate memory for a Substance package linked data", GetInstanceID());
        return false;
    }
    m_LinkedData[prototype] = copy;
    return true;
}

const void* SubstanceArchive::GetLinkedData(const std::string& prototype) const
{
    auto found = m_LinkedData.find(prototype);
    return found != m_LinkedData.end() ? found->second : nullptr;
}

// ---- Linking ------------------------------------------------------------------------------------

void OnLinkerUIDChanged(void*, int32_t kind, uint32_t oldUID, uint32_t newUID)
{
    ProceduralMaterial* material = s_PackedMaterial;
    if (material == nullptr)
        return;
    if (kind == 0)
    {
        for (ProceduralTexture* texture : material->GetTextureCache())
        {
            if (texture == nullptr)
                continue;
            if (texture->GetOriginalUID() == oldUID)
                texture->SetCurrentUID(newUID);
            const uint64_t alpha = texture->GetAlphaSourceUID();
            if (uint32_t(alpha >> 32) == oldUID)
                texture->SetAlphaSourceUID((alpha & ~0xFFFFFFFFull) | newUID);
        }
    }
    else if (kind == 1)
    {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == oldUID)
            {
                input.linkedIdentifier = newUID;
                break;
            }
    }
}

int32_t ShuffleOutputs(SubstanceLinkerHandle* linker, std::vector<ProceduralTexture*>& textures,
                       std::vector<SubstanceInput>& inputs)
{
    for (ProceduralTexture* texture : textures)
    {
        if (texture == nullptr)
            continue;
        texture->SetSourceOutputUID(texture->GetCurrentUID());
        const uint32_t uid = texture->GetCurrentUID();
        SubstanceChannelSources sources{};
        switch (texture->GetLightmapFormat())
        {
        case 3:
            for (int c = 0; c < 3; ++c)
                sources.channels[c] = {uid, 1, 1.0f, 0.0f};
            sources.channels[3] = {uid, 0, 0.0f, 1.0f};
            sources.levelsUsed = 1;
            break;
        case 4:
            sources.channels[0] = {uid, 0, 0.0f, 1.0f};
            sources.channels[1] = {uid, 1, 1.0f, 0.0f};
            sources.channels[2] = {uid, 2, 0.0f, 1.0f};
            sources.channels[3] = {uid, 3, 0.0f, 1.0f};
            sources.levelsUsed = 1;
            break;
        default:
        {
            const uint32_t alphaCurrent = uint32_t(texture->GetAlphaSourceUID());
            const uint32_t alphaUID = texture->GetAlphaSource() != 0 && alphaCurrent != 0 ? alphaCurrent : uid;
            for (uint32_t c = 0; c < 3; ++c)
                sources.channels[c] = {uid, c, 0.0f, 0.0f};
            sources.channels[3] = {alphaUID, texture->GetAlphaSourceIsGrayscale() ? 0u : 3u, 0.0f, 0.0f};
            break;
        }
        }
        uint32_t created = 0;
        if (int32_t error =
                substanceLinkerHandleCreateOutput(linker, &created, SubstanceOutputFormatOf(texture->GetTextureFormat()),
                                                  uint32_t(texture->GetMipmapCount()), 2, &sources))
            return error;
        texture->SetCurrentUID(created);
        if (texture->GetAlphaSource() != 0)
        {
            const uint32_t alphaOriginal = uint32_t(texture->GetAlphaSourceUID() >> 32);
            for (SubstanceInput& input : inputs)
                if (input.alteredTexturesUID.count(alphaOriginal) != 0)
                    input.alteredTexturesUID.insert(texture->GetOriginalUID());
        }
    }
    return 0;
}

void PackSubstances(std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    // Whatever way the call ends, no archive keeps the pushed state of this call, so that the
    // next call pushes its packages again.
    struct PushedStateReset
    {
        std::vector<ProceduralMaterial*>& materials;
        ~PushedStateReset()
        {
            for (ProceduralMaterial* material : materials)
                if (SubstanceArchive* archive = material->GetArchive())
                {
                    archive->m_Pushed = false;
                    archive->m_PushedPrototypes.clear();
                }
            s_PackedMaterial = nullptr;
        }
    } pushedStateReset{materials};

    Linker linker;
    if (!linker.Create(true))
    {
        ReportError("Failed to initialize substance linker", 0);
        MarkBroken(materials);
        return;
    }

    std::vector<ProceduralMaterial*> linked;
    for (ProceduralMaterial* material : materials)
    {
        if (material->IsBroken())
            continue;
        SubstanceArchive* archive = material->GetArchive();
        if (archive == nullptr)
        {
            material->SetFlag(ProceduralMaterial::kFlagBroken);
            continue;
        }
        s_PackedMaterial = material;
        std::vector<ProceduralTexture*>& textures = material->GetTextureCache();
        for (ProceduralTexture* texture : textures)
            if (texture != nullptr)
                texture->SetCurrentUID(texture->GetOriginalUID());

        std::vector<SubstanceInput>& inputs = material->GetInputs();
        if (!inputs.empty() && inputs[0].internalIdentifier == 0 && !IdentifyInputs(*material, *archive))
        {
            ReportError("Failed to initialize substance linker", material->GetInstanceID());
            material->SetFlag(ProceduralMaterial::kFlagBroken);
            continue;
        }
        for (SubstanceInput& input : inputs)
            input.linkedIdentifier = input.internalIdentifier;
        for (ProceduralTexture* texture : textures)
            if (texture != nullptr)
            {
                const uint64_t alpha = texture->GetAlphaSourceUID();
                texture->SetAlphaSourceUID((alpha & ~0xFFFFFFFFull) | (alpha >> 32));
            }

        // A second material of one graph needs a second instance of the package.
        const std::string& prototype = material->GetPrototypeName();
        if (!archive->m_Pushed || archive->m_PushedPrototypes.count(prototype) != 0)
        {
            if (substanceLinkerHandlePushAssemblyMemory(linker.handle, archive->GetPackageData(),
                                                        size_t(archive->GetPackageSize())) != 0)
            {
                ReportError("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
                            material->GetInstanceID());
                material->SetFlag(ProceduralMaterial::kFlagBroken);
                continue;
            }
            archive->m_Pushed = true;
        }
        archive->m_PushedPrototypes.insert(prototype);

        if (int32_t error = ShuffleOutputs(linker.handle, textures, inputs))
        {
            ReportError(FormatString("Failed to pack substance (ShuffleOutputs, %d)", error), material->GetInstanceID());
            material->SetFlag(ProceduralMaterial::kFlagBroken);
            continue;
        }
        if (material->HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed))
            for (const SubstanceInput& input : inputs)
            {
                if (!input.IsSystemInput())
                    continue;
                const int32_t values[4] = {int32_t(input.value.scalar[0]), int32_t(input.value.scalar[1]),
                                           int32_t(input.value.scalar[2]), int32_t(input.value.scalar[3])};
                if (substanceLinkerHandleSetConstantInput(linker.handle, input.linkedIdentifier, values) != 0)
                    break;
            }
        linked.push_back(material);
    }
    if (linked.empty())
        return;

    if (substanceLinkerHandleSelectOutputs(linker.handle, Substance_Linker_Select_Clear, 0) != 0)
    {
        ReportError("Failed to pack substances (substanceLinkerHandleSelectOutputs)", 0);
        MarkBroken(linked);
        return;
    }
    for (size_t i = linked.size(); i-- > 0;)
        for (ProceduralTexture* texture : linked[i]->GetTextureCache())
        {
            if (texture == nullptr)
                continue;
            if (int32_t error = substanceLinkerHandleSelectOutputs(linker.handle, Substance_Linker_Select_Select,
                                                                   texture->GetSourceOutputUID()))
            {
                ReportError(FormatString("Failed to pack substance (Substance_Linker_Select_Select, %d)", error),
                            linked[i]->GetInstanceID());
                linked[i]->SetFlag(ProceduralMaterial::kFlagBroken);
                linked.erase(linked.begin() + ptrdiff_t(i));
                break;
            }
        }
    if (linked.empty())
        return;

    SubstanceLinkedData* holder = static_cast<SubstanceLinkedData*>(MallocWithLabel(
        sizeof(SubstanceLinkedData), kLinkedDataAlignment, kMemSubstance, kAllocateOptionQuiet, "", __LINE__));
    if (holder == nullptr)
    {
        ReportError("Could not allocate memory for Substance data (PackSubstances)", 0);
        MarkBroken(linked);
        return;
    }
    *holder = SubstanceLinkedData{nullptr, nullptr, 0, false};
    auto freeHolder = [&] {
        if (holder->ownsData)
            FreeWithLabel(holder->data, kMemSubstance);
        FreeWithLabel(holder, kMemSubstance);
    };

    ProceduralMaterial* first = linked.front();
    const bool single = linked.size() == 1 && first->HasFlag(ProceduralMaterial::kFlagLinkedDataInArchive);
    SubstanceArchive* firstArchive = first->GetArchive();
    const std::string& prototype = first->GetPrototypeName();
    size_t size = 0;
    if (single && firstArchive->HasLinkedData(prototype))
        holder->data = const_cast<void*>(firstArchive->GetLinkedData(prototype));
    else
    {
        const void* result = nullptr;
        if (substanceLinkerHandleLink(linker.handle, &result, &size) != 0)
        {
            ReportError("Failed to pack substances (substanceLinkerHandleLink)", first->GetInstanceID());
            MarkBroken(linked);
            freeHolder();
            return;
        }
        if (single && firstArchive->SaveLinkedData(prototype, result, size))
            holder->data = const_cast<void*>(firstArchive->GetLinkedData(prototype));
        else
        {
            if (single)
                ReportWarning(FormatString("Failed to save SBSBIN data for material %s", first->GetName()),
                              first->GetInstanceID());
            holder->data = CopyLinkedBinary(result, size);
            holder->ownsData = holder->data != nullptr;
            if (holder->data == nullptr)
            {
                ReportError("Could not allocate memory for Substance linked data", 0);
                MarkBroken(linked);
                freeHolder();
                return;
            }
        }
    }

    if (substanceHandleInit(&holder->handle, KitContext(), holder->data, size, nullptr) != 0)
    {
        ReportError("Failed to pack substances (substanceHandleInit)", first->GetInstanceID());
        MarkBroken(linked);
        freeHolder();
        return;
    }

    for (ProceduralMaterial* material : linked)
    {
        bool missing = false;
        const bool constants = material->HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed);
        for (SubstanceInput& input : material->GetInputs())
        {
            input.internalIndex = kNoInputIndex;
            SubstanceInputDesc desc;
            for (uint32_t index = 0; substanceHandleGetInputDesc(holder->handle, index, &desc) == 0; ++index)
                if (desc.uid == input.linkedIdentifier)
                {
                    input.internalIndex = index;
                    break;
                }
            if (input.internalIndex == kNoInputIndex && !(constants && input.IsSystemInput()))
                missing = true;
        }
        if (missing)
        {
            ReportError("Failed to pack substances (SubstanceInputDesc)", material->GetInstanceID());
            material->SetFlag(ProceduralMaterial::kFlagBroken);
            continue;
        }
        material->SetLinkedData(holder);
        ++holder->referenceCount;
    }
    if (holder->referenceCount == 0)
    {
        substanceHandleRelease(holder->handle);
        freeHolder();
    }
}

ORMEL_IMPLEMENT_CLASS(SubstanceArchive, nullptr, CreateSubstanceSystem, DestroySubstanceSystem);
