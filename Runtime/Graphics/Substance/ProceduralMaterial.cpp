/*
 * Ties a material to the Substance kit that computes its textures, with SubstanceSystem queueing
 * the links and computations. After loading, stored identifiers are resolved to an archive, source
 * images and output textures; a failure marks the material broken, and StartComputation then does
 * nothing. A new input value is queued by SetInputValue, stored by ApplyInputValue with a changed
 * flag, and pushed to the kit handle by StartComputation, which derives from it the outputs to
 * compute. The flags on each input carry this state from step to step, so dropping linked data
 * marks the inputs for pushing again. A clone shares its source's textures until its first
 * generation request, when RecreateTextures gives it its own.
 */
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "Runtime/Graphics/Substance/ProceduralTexture.h"
#include "Runtime/Graphics/Substance/SubstanceArchive.h"

namespace
{
// A float as the integer it holds, toward zero; values no 32-bit integer holds are held at
// the limits and NaN counts as 0, where a plain conversion would be undefined.
int32_t TruncateToInt(float value)
{
    // Only NaN is unequal to itself, and it has to go first because it would pass both range tests
    // below.
    if (!(value == value))
        return 0;
    // As a float this constant rounds up to 2147483648, so the test catches everything from 2^31
    // on; the largest float below it, 2147483520, still converts.
    if (value >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// The engine format a kit image code is prepared in, and the bytes per pixel of the wide
// copy the kit reads for codes 16 and 24 (0 for the others).
bool EngineFormatOfKitCode(uint8_t code, TextureFormat& format, int& wideBytes)
{
    // Set before the switch, so an unsupported code leaves 0 here too; format is not written in
    // that case and must not be read after false.
    wideBytes = 0;
    switch (code)
    {
    case 0: format = kTexFormatRGBA32; return true;
    case 1: format = kTexFormatDXT1; return true;
    case 8: format = kTexFormatRGB24; return true;
    case 9: format = kTexFormatDXT3; return true;
    case 12: format = kTexFormatAlpha8; return true;
    // Four channels of 2 bytes each make 8; code 24 has three channels and so 6. ApplyTextureInput
    // divides by 2 to get the channel count back.
    case 16: format = kTexFormatRGBA32; wideBytes = 8; return true;
    case 17: format = kTexFormatDXT5; return true;
    case 24: format = kTexFormatRGB24; wideBytes = 6; return true;
    default: return false;
    }
}

const uint32_t kAllInputPushFlags = kSubstanceInputAnnounce | kSubstanceInputPush;
} // namespace

// Unlisted types count 0, so the component loops and the comparison in ApplyInputValue do nothing
// for them.
int SubstanceComponentCount(int32_t internalType)
{
    switch (internalType)
    {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 1;
    case 8: return 2;
    case 9: return 3;
    case 10: return 4;
    default: return 0;
    }
}

// Types 4, 8, 9 and 10 are the integer counterparts of 0 to 3. Their values are still stored as
// floats in SubstanceValue and turned into integers only when pushed.
bool IsIntegerSubstanceType(int32_t internalType)
{
    return internalType == 4 || (internalType >= 8 && internalType <= 10);
}

// One lock shared by all materials, created on first use. It guards the lookup and change of input
// values in SetInputValue and ApplyInputValue.
Mutex& ProceduralMaterial::GetInputLock()
{
    static Mutex lock;
    return lock;
}

// The animation rate is in milliseconds: 42 gives about 24 updates a second. Without a running
// system the batch number is 0.
ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode)
    : Material(label, mode), m_ActiveBudgetLevel(0), m_IdleBudgetLevel(4), m_Archive(nullptr), m_LinkedData(nullptr),
      m_Width(9), m_Height(9), m_GenerateMipmaps(true), m_AnimationUpdateRate(42), m_LastAnimationTime(0.0f),
      m_Flags(0), m_LoadingBehavior(kLoadWhileLoading),
      m_BatchID(GetSubstanceSystem() != nullptr ? GetSubstanceSystem()->GetBatchID() : 0)
{
}

ProceduralMaterial::~ProceduralMaterial()
{
    // Removal may wait for the worker, which must not wait for this lock meanwhile.
    ObjectRegistryUnlock();
    // Must come before anything is freed, so that the system has let go of the material while its
    // handle, records and textures still exist.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->RemoveMaterial(this);
    ObjectRegistryLock();
    ReleaseLinkedData();
    for (TextureInputRecord& record : m_TextureInputs)
    {
        // The kit record and the wide buffer come from MallocWithLabel and the image from new, so
        // each needs its own way of freeing.
        FreeWithLabel(record.kitRecord, kMemSubstance);
        delete record.image;
        FreeWithLabel(record.wideBuffer, kMemSubstance);
    }
    m_TextureInputs.clear();
    // Textures outlive their material in no particular order: they forget it.
    for (ProceduralTexture* texture : m_TextureCache)
        if (texture != nullptr && texture->GetMaterial() == this)
            texture->SetMaterial(nullptr);
}

// The order of the calls is the stored layout, so a field moved or inserted here changes how
// existing data is read.
template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    // The bool before it takes one byte; the padding puts the texture list back on an aligned
    // position.
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Flags, "m_Flags");
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    transfer.Align();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");

    // A run-time input change turns the output cache off for this life in memory only.
    ClearFlag(kFlagCacheOff);
    if constexpr (TransferFunction::kIsReading)
    {
        // Loaded flags describe an earlier run. Each input is marked for one push, because a newly
        // linked handle has not been given its value yet.
        ClearFlag(kFlagNotKept);
        for (SubstanceInput& input : m_Inputs)
            input.flags = (input.flags & ~kAllInputPushFlags) | kSubstanceInputPush;
    }
    // Filled in once from the material's own name; Clone copies it, so copies keep the name of the
    // material they stem from.
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}
ORMEL_IMPLEMENT_TRANSFER(ProceduralMaterial)

SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

void ProceduralMaterial::ReportError(const char* message) const
{
    ReportLogMessage(message, 0, "", 0, kLogModeError, GetInstanceID(), 0);
}

// ---- Loading ----------------------------------------------------------------------------------------

void ProceduralMaterial::AfterLoadThreaded()
{
    Super::AfterLoadThreaded();
    ResolveReferences(true);
    FixAlphaSourceUIDs();
    // The other loading behaviours queue no link here.
    if (m_LoadingBehavior == kLoadWhileLoading || m_LoadingBehavior == kLoadWhileLoadingCached)
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->QueueLink(this);
}

void ProceduralMaterial::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    SubstanceSystem* system = GetSubstanceSystem();
    // Without the threaded bit AfterLoadThreaded has not done this work, so references are
    // resolved here with the main thread lookup, and a computation is queued instead of a link.
    if ((mode & kAfterLoadThreaded) == 0)
    {
        ResolveReferences(false);
        FixAlphaSourceUIDs();
        if (!ComputesOnRequest() && system != nullptr)
            system->QueueComputation(this);
    }
    if (system != nullptr)
        system->AddAnimated(this);
}

// An object of another class counts as missing, which is what makes the static_cast valid. The
// threaded flag picks the lookup that may run off the main thread.
template <class T>
T* ProceduralMaterial::ResolveReference(InstanceID identifier, bool threaded) const
{
    Object* object = threaded ? ResolveInstanceIDThreadSafe(identifier) : PPtrToObject(identifier);
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

void ProceduralMaterial::ResolveReferences(bool threaded)
{
    // Without textures there is nothing to compute. The broken flag is set on each failing path
    // here and not cleared by a later success.
    if (m_Textures.empty())
    {
        SetFlag(kFlagBroken);
        return;
    }
    m_Archive = ResolveReference<SubstanceArchive>(m_SubstancePackage.GetInstanceID(), threaded);
    if (m_Archive == nullptr)
        m_SubstancePackage.SetInstanceID(0);
    // A missing archive is tolerated only with stored images, which need no computation.
    if (m_Archive == nullptr && m_LoadingBehavior != kLoadStoredImages)
    {
        SetFlag(kFlagBroken);
        return;
    }

    // Counts image inputs only: the k-th image input owns m_TextureInputs[k]. ApplyInputs and
    // ApplyTextureInput count the same way, so the order of m_Inputs must not change once records
    // exist.
    size_t image = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != kSubstanceImageType)
            continue;
        // Records are added only when there are too few, so a second call reuses those already
        // made along with their buffers.
        if (image == m_TextureInputs.size())
        {
            TextureInputRecord record;
            record.kitRecord = static_cast<SubstanceInputImage*>(
                MallocWithLabel(sizeof(SubstanceInputImage), 16, kMemSubstance, kAllocateOptionNone, "", __LINE__));
            memset(record.kitRecord, 0, sizeof(SubstanceInputImage));
            m_TextureInputs.push_back(record);
        }
        TextureInputRecord& record = m_TextureInputs[image++];
        record.source = ResolveReference<Texture2D>(input.value.texture.GetInstanceID(), threaded);
        if (record.source == nullptr)
            input.value.texture.SetInstanceID(0);
    }

    // New slots start as null, since the loop may stop at a missing texture and leave the rest
    // unfilled.
    m_TextureCache.resize(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = ResolveReference<ProceduralTexture>(m_Textures[i].GetInstanceID(), threaded);
        m_TextureCache[i] = texture;
        if (texture == nullptr)
        {
            SetFlag(kFlagBroken);
            return;
        }
        // A texture that already has a material keeps it. A clone resolves its source's textures
        // before it has its own, and must not take them over.
        if (texture->GetMaterial() == nullptr)
            texture->SetMaterial(this);
    }
}

// Completes alpha source identifiers that have only their low 32 bits, taking the high half from
// the sibling texture whose type is the wanted alpha source.
void ProceduralMaterial::FixAlphaSourceUIDs()
{
    for (ProceduralTexture* texture : m_TextureCache)
    {
        // A non-zero high half means the identifier is already complete, so running this again
        // after another load step changes nothing.
        if (texture == nullptr || texture->GetAlphaSource() == 0 || (texture->GetAlphaSourceUID() >> 32) != 0)
            continue;
        for (ProceduralTexture* source : m_TextureCache)
            if (source != nullptr && source->GetType() == texture->GetAlphaSource())
            {
                // With a source of 0x0000001200000034 and a stored value of 0x00000005, the result
                // is 0x0000001200000005.
                const uint64_t original = source->GetSubstanceTextureUID() & ~0xFFFFFFFFull;
                texture->SetAlphaSourceUID(original | (texture->GetAlphaSourceUID() & 0xFFFFFFFFull));
                break;
            }
    }
}

// The slot is set to null rather than erased, so that index i still matches m_Textures[i]; loops
// over the cache therefore have to test for null.
void ProceduralMaterial::ForgetTexture(ProceduralTexture* texture)
{
    std::replace(m_TextureCache.begin(), m_TextureCache.end(), texture, static_cast<ProceduralTexture*>(nullptr));
}

// ---- Inputs ------------------------------------------------------------------------------------------

void ProceduralMaterial::SetInputValue(const std::string& name, const SubstanceValue& value)
{
    // Nothing in m_Inputs changes here: the value is only queued, and a name without an input is
    // dropped silently.
    MutexAutoLock lock(GetInputLock());
    SubstanceSystem* system = GetSubstanceSystem();
    if (FindInput(name) != nullptr && system != nullptr)
        system->QueueInput(this, name, value);
}

void ProceduralMaterial::ApplyInputValue(const std::string& name, const SubstanceValue& given)
{
    MutexAutoLock lock(GetInputLock());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    SubstanceValue value = given;
    const int components = SubstanceComponentCount(input->internalType);
    const bool integer = IsIntegerSubstanceType(input->internalType);
    // The value is matched after truncation, and one that is not listed becomes the first item:
    // with items 0, 2 and 5, a 3 turns into 0. The limits below are not applied to such an input.
    if (input->type == kSubstanceKindEnumeration && !input->enumValues.empty())
    {
        const int32_t chosen = TruncateToInt(value.scalar[0]);
        const bool known = std::any_of(input->enumValues.begin(), input->enumValues.end(),
                                       [chosen](const SubstanceEnumItem& item) { return item.value == chosen; });
        if (!known)
            value.scalar[0] = float(input->enumValues.front().value);
    }
    else if ((input->flags & kSubstanceInputClamped) != 0)
    {
        for (int i = 0; i < components; ++i)
        {
            float& component = value.scalar[i];
            if (integer)
            {
                // Rounds by adding a half and truncating: 7.6 becomes 8.1, then 8, and with limits
                // 1 to 5 ends as 5. The minimum is applied last, so it wins if the limits cross.
                int32_t rounded = TruncateToInt(component + 0.5f);
                rounded = std::min(rounded, TruncateToInt(input->maximum));
                rounded = std::max(rounded, TruncateToInt(input->minimum));
                component = float(rounded);
            }
            else if (component < input->minimum)
                component = input->minimum;
            else if (component > input->maximum)
                component = input->maximum;
        }
    }
    else if (integer)
        for (int i = 0; i < components; ++i)
            value.scalar[i] = float(TruncateToInt(value.scalar[i] + 0.5f));

    bool changed = false;
    if (input->type == kSubstanceKindTexture)
    {
        // A texture counts as changed on each call, even when the reference is the same; numbers
        // count only if one of the components in use differs.
        input->value.texture = value.texture;
        changed = true;
    }
    else if (components > 0 && !std::equal(value.scalar, value.scalar + components, input->value.scalar))
    {
        std::copy(value.scalar, value.scalar + components, input->value.scalar);
        changed = true;
    }
    if (changed)
    {
        // The changed flag is what makes the next computation push this value. The output cache
        // goes off because the material no longer has its loaded inputs.
        input->flags |= kSubstanceInputChanged;
        if (UsesOutputCache())
            SetFlag(kFlagCacheOff);
    }

    if (HasFlag(kFlagConstantSizeAndSeed) && input->IsSystemInput())
    {
        // The size and seed were linked in as constants: a new value needs a new link, at once
        // and alone, and never while the worker links.
        ClearFlag(kFlagConstantSizeAndSeed);
        // Also marks all inputs for pushing, which the new handle needs since it starts without
        // their values.
        ReleaseLinkedData();
        std::vector<ProceduralMaterial*> alone{this};
        SubstanceSystem* system = GetSubstanceSystem();
        if (system != nullptr)
        {
            // The input lock is already held, so the order is input lock, then linking lock; code
            // taking them the other way round could deadlock with this.
            MutexAutoLock linking(system->GetLinkingLock());
            PackSubstances(alone);
        }
        else
            PackSubstances(alone);
    }
}

// ---- Generation --------------------------------------------------------------------------------------

void ProceduralMaterial::UpdateAnimation(float time)
{
    // A rate of 0 or less turns animation off.
    if (m_AnimationUpdateRate <= 0)
        return;
    // After an update at 1.0 s with a rate of 42, the next comes once time passes 1.042 s. A time
    // that runs backwards updates at once, or a restarted clock would stall the animation until it
    // caught up.
    if (!(time < m_LastAnimationTime || time > m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f))
        return;
    m_LastAnimationTime = time;
    SubstanceValue value;
    value.scalar[0] = time;
    // A material without this input ignores the value, but the generation below is requested all
    // the same.
    SetInputValue("$time", value);
    RequestGeneration();
}

void ProceduralMaterial::RequestGeneration()
{
    // A fresh clone still shares its source's textures and must get its own before anything is
    // generated. RecreateTextures queues a link, so no computation is queued on this path.
    if (HasFlag(kFlagRecreateTextures))
    {
        RecreateTextures();
        return;
    }
    // While the world plays, stored images are final and are not computed again.
    if (IsWorldPlaying() && m_LoadingBehavior == kLoadStoredImages)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueComputation(this);
}

// Runs twice per computation. The value pass pushes values and gathers the outputs they alter,
// leaving the flags alone; the hint pass needs those flags, announces inputs that may change
// again, and then clears the one-time ones.
void ProceduralMaterial::ApplyInputs(InputPass pass, std::set<uint32_t>& altered, bool& changed)
{
    SubstanceHandle* handle = GetKitHandle();
    size_t image = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        const bool isImage = input.internalType == kSubstanceImageType;
        TextureInputRecord* record = isImage && image < m_TextureInputs.size() ? &m_TextureInputs[image] : nullptr;
        // Advanced before any continue below, or a skipped image input would shift the later ones
        // onto the wrong records.
        if (isImage)
            ++image;
        // These values were linked in as constants, so there is no input to push; ApplyInputValue
        // relinks when one of them changes.
        if (HasFlag(kFlagConstantSizeAndSeed) && input.IsSystemInput())
            continue;
        if (pass == kValuePass)
        {
            if ((input.flags & (kSubstanceInputChanged | kSubstanceInputPush)) == 0)
                continue;
            int32_t result = 0;
            const uint32_t type = uint32_t(input.internalType);
            if (input.internalType >= 0 && input.internalType <= 3)
                result = substanceHandlePushInput(handle, 0, input.internalIndex, type, input.value.scalar, nullptr);
            else if (IsIntegerSubstanceType(input.internalType))
            {
                // All four are converted whatever the component count; TruncateToInt makes any
                // stored float a defined integer.
                const int32_t values[4] = {TruncateToInt(input.value.scalar[0]), TruncateToInt(input.value.scalar[1]),
                                           TruncateToInt(input.value.scalar[2]), TruncateToInt(input.value.scalar[3])};
                result = substanceHandlePushInput(handle, 0, input.internalIndex, type, values, nullptr);
            }
            else if (isImage)
            {
                if (record == nullptr)
                    ReportError("failed to apply substance input image");
                else
                    result = substanceHandlePushInput(handle, 0, input.internalIndex, type, record->kitRecord, nullptr);
            }
            else
                ReportError("unsupported substance input type");
            if (result != 0)
                ReportError("Failed to apply substance input");
            // Gathered even when the push failed, and as a set, since several inputs may alter the
            // same output.
            altered.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
            continue;
        }
        // Only the changed flag is cleared, so an input with the announce flag is hinted, and
        // reports a change, in each computation. The no-hint flag stops the push but not the
        // report.
        if ((input.flags & (kSubstanceInputChanged | kSubstanceInputAnnounce)) != 0)
        {
            if ((input.flags & kSubstanceInputNoHint) == 0 &&
                substanceHandlePushInput(handle, kSubstancePushHint, input.internalIndex, uint32_t(input.internalType),
                                         nullptr, nullptr) != 0)
                ReportError("Failed to apply substance input as hint");
            changed = true;
            input.flags &= ~kSubstanceInputChanged;
        }
        // A one-time push counts as a change, so a newly linked material starts computing even if
        // no value was altered.
        if ((input.flags & kSubstanceInputPush) != 0)
        {
            changed = true;
            input.flags &= ~kSubstanceInputPush;
        }
    }
}

void ProceduralMaterial::ApplyOutputs(bool firstPass, std::set<uint32_t>& altered, const std::set<uint32_t>& cached,
                                      bool& changed)
{
    // A current width of 0 marks a texture without a generated image: it is computed even if no
    // input alters it.
    if (firstPass)
        for (ProceduralTexture* texture : m_TextureCache)
            if (texture != nullptr && texture->GetCurrentParameters().width == 0)
            {
                altered.insert(texture->GetOriginalUID());
                changed = true;
            }
    std::map<uint32_t, ProceduralTexture*>& outputMap = GetSubstanceSystem()->GetOutputMap();
    // The map belongs to the system and is shared by all materials, so it must hold only the
    // outputs of the computation being set up.
    outputMap.clear();
    std::vector<uint32_t> uids;
    for (ProceduralTexture* texture : m_TextureCache)
    {
        // The altered and cached sets hold original identifiers, while the kit and the output map
        // use the current ones; mixing them would select no outputs or the wrong ones.
        if (texture == nullptr || altered.count(texture->GetOriginalUID()) == 0 ||
            cached.count(texture->GetOriginalUID()) != 0)
            continue;
        outputMap[texture->GetCurrentUID()] = texture;
        uids.push_back(texture->GetCurrentUID());
    }
    if (uids.empty())
    {
        // Emptied so that the hint pass finds nothing to push either, for example when all altered
        // outputs came from the cache.
        altered.clear();
        return;
    }
    const uint32_t flags = firstPass ? kSubstanceOutputsByUID : kSubstanceOutputsByUID | kSubstancePushHint;
    if (substanceHandlePushOutputs(GetKitHandle(), flags, uids.data(), uint32_t(uids.size()), nullptr) != 0)
        ReportError("Failed to apply substance texture outputs");
}

// Returns true when a computation was started or none is needed because the material is broken or
// fully cached. It returns false without a system or handle, or when nothing changed.
bool ProceduralMaterial::StartComputation(SubstanceOutputs& outputs)
{
    if (IsBroken())
        return true;
    std::set<uint32_t> cached;
    if (ReadCachedOutputs(cached))
    {
        // The cache supplied all results, so the pending one-time pushes are dropped; otherwise
        // they would force a computation later.
        for (SubstanceInput& input : m_Inputs)
            input.flags &= ~kSubstanceInputPush;
        return true;
    }
    SubstanceSystem* system = GetSubstanceSystem();
    SubstanceHandle* handle = GetKitHandle();
    if (system == nullptr || handle == nullptr)
        return false;
    system->ActivateCurrent();

    std::set<uint32_t> altered;
    bool changed = false;
    // This order matters: the value pass fills the altered set that selects the outputs, and the
    // hint pass clears the flags the value pass reads.
    ApplyInputs(kValuePass, altered, changed);
    if (HasFlag(kFlagComputeAllOutputs))
        for (ProceduralTexture* texture : m_TextureCache)
            if (texture != nullptr)
                altered.insert(texture->GetOriginalUID());
    ApplyOutputs(true, altered, cached, changed);
    ApplyInputs(kHintPass, altered, changed);
    ApplyOutputs(false, altered, cached, changed);

    // A readable material is started even if nothing changed.
    if (HasFlag(kFlagReadable) || changed)
    {
        if (substanceHandleStart(handle, 0) != 0)
            ReportError("Failed to start substance computation");
        substanceHandleFlush(handle);
        WriteCachedOutputs(outputs, cached);
        return true;
    }
    // The pushes above are flushed on this path too, although nothing was started.
    substanceHandleFlush(handle);
    return false;
}

// Fills the buffer of one image input in the size and format the kit asks for. The kit record
// pushed by ApplyInputs points at that buffer, so the pixels written here are what the kit reads.
void ProceduralMaterial::ApplyTextureInput(uint32_t inputIndex, const SubstanceInputImage& request)
{
    TextureInputRecord* record = nullptr;
    size_t image = 0;
    for (const SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != kSubstanceImageType)
            continue;
        if (input.internalIndex == inputIndex)
        {
            record = image < m_TextureInputs.size() ? &m_TextureInputs[image] : nullptr;
            break;
        }
        ++image;
    }
    // A size the kit cannot mean is refused like a request for no input.
    if (record == nullptr || request.requestedWidth <= 0 || request.requestedHeight <= 0 ||
        request.requestedWidth > Texture2D::kMaxTextureSize || request.requestedHeight > Texture2D::kMaxTextureSize)
    {
        ReportError("Failed to push Substance texture input");
        return;
    }
    TextureFormat format;
    int wideBytes;
    if (!EngineFormatOfKitCode(request.requestedFormat, format, wideBytes))
    {
        ReportError("Failed to push Substance texture input : unsupported format");
        return;
    }
    const int width = request.requestedWidth, height = request.requestedHeight;
    SubstanceInputImage& stored = *record->kitRecord;
    // Buffers are set up again only for a new size or format; a repeated request just refreshes
    // the pixels in place.
    if (record->image == nullptr || stored.requestedWidth != width || stored.requestedHeight != height ||
        stored.requestedFormat != request.requestedFormat)
    {
        stored = request;
        stored.width = uint16_t(width);
        stored.height = uint16_t(height);
        stored.format = request.requestedFormat;
        stored.zero = 0;
        stored.mipCount = request.requestedMipCount;
        if (record->image == nullptr)
            record->image = new ImageBuffer();
        // Has to precede the use of image->pixels below, since new dimensions can move the pixel
        // memory.
        record->image->SetDimensions(width, height, format, false);
        FreeWithLabel(record->wideBuffer, kMemSubstance);
        record->wideBuffer = nullptr;
        if (wideBytes != 0)
        {
            // The size_t cast comes first so that the product is not computed in int: 256 x 256
            // with code 16 takes 524288 bytes.
            record->wideBuffer = static_cast<uint16_t*>(MallocWithLabel(size_t(width) * height * wideBytes, 16,
                                                                        kMemSubstance, kAllocateOptionQuiet, "", __LINE__));
            if (record->wideBuffer == nullptr)
            {
                ReportLogMessage("Could not allocate memory for textureInput.buffer (ApplyTextureInput)", 0, "", 0,
                                 kLogModeError, 0, 0);
                stored.pixels = nullptr;
                return;
            }
            stored.pixels = record->wideBuffer;
        }
        else
            stored.pixels = record->image->pixels;
    }

    ImageBuffer& pixels = *record->image;
    // No source gives transparent black. Rows are flipped only for an extracted image, as a
    // uniform fill looks the same either way up.
    if (record->source == nullptr)
        ClearImage(pixels, ColorRGBA32(0, 0, 0, 0), kClearSurfaceColor | kClearSurfaceAlpha);
    else if (record->source->ExtractImage(pixels, 0))
        FlipImageY(pixels);
    else
    {
        ReportError("Incorrect ProceduralMaterial input");
        const InstanceID texture = record->source->GetInstanceID();
        ReportLogMessage(record->source->GetRawImageData() == nullptr
                             ? "ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport"
                             : "ProceduralMaterial: Texture input is compressed in undecompressable format, you "
                               "should switch it to RAW, then reimport the material",
                         0, "", 0, kLogModeError, texture, 0);
        // Opaque red makes an unreadable source visible in the result, unlike the transparent
        // black of an unset one.
        ClearImage(pixels, ColorRGBA32(255, 0, 0, 255), kClearSurfaceColor | kClearSurfaceAlpha);
    }

    if (wideBytes != 0 && pixels.pixels != nullptr)
    {
        const int channels = wideBytes / 2;
        const size_t values = size_t(width) * height * channels;
        // Multiplying by 257 repeats the byte in both halves, so the full range is kept: 0 stays
        // 0, 128 becomes 32896 and 255 becomes 65535.
        for (size_t i = 0; i < values; ++i)
            record->wideBuffer[i] = uint16_t(pixels.pixels[i] * 257);
    }
}

// Frees only the engine images. A null image makes the next ApplyTextureInput rebuild the kit
// record and the wide buffer as well.
void ProceduralMaterial::ReleaseTextureInputs()
{
    for (TextureInputRecord& record : m_TextureInputs)
    {
        delete record.image;
        record.image = nullptr;
    }
}

void ProceduralMaterial::ReleaseLinkedData()
{
    if (m_LinkedData != nullptr)
    {
        // Linked data can be shared by several materials. The last user releases the handle before
        // the data it was made from, and frees that data only if it is owned; the others just give
        // up their count.
        if (m_LinkedData->referenceCount == 1)
        {
            substanceHandleRelease(m_LinkedData->handle);
            if (m_LinkedData->ownsData)
                FreeWithLabel(m_LinkedData->data, kMemSubstance);
            FreeWithLabel(m_LinkedData, kMemSubstance);
        }
        else
            --m_LinkedData->referenceCount;
        m_LinkedData = nullptr;
    }
    // Done even when there was no linked data: whatever handle comes next has to receive all
    // values again.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kSubstanceInputPush;
}

// ---- Copies ------------------------------------------------------------------------------------------

ProceduralMaterial* ProceduralMaterial::Clone()
{
    Object* made = CreateObjectOfClass(kClassProceduralMaterial, 0, GetMemoryLabel(), kCreateObjectDefault);
    if (made == nullptr)
        return nullptr;
    ProceduralMaterial* copy = static_cast<ProceduralMaterial*>(made);
    copy->Reset();
    // Runs on the still empty copy, before the fields are filled in; the flags it may set are
    // overwritten by the store below, which therefore has to come later.
    copy->AfterLoad(kAfterLoadInstantiate);
    copy->m_SubstancePackage = m_SubstancePackage;
    copy->m_PrototypeName = m_PrototypeName;
    copy->m_Width = m_Width;
    copy->m_Height = m_Height;
    copy->m_Textures = m_Textures;
    copy->m_AnimationUpdateRate = m_AnimationUpdateRate;
    copy->m_Inputs = m_Inputs;
    copy->m_LoadingBehavior = m_LoadingBehavior;
    // The constant size and seed flag is dropped, so the copy's own size and seed can be pushed as
    // ordinary inputs. The other two are masked out only to be set on the copy in any case.
    const uint32_t kept = GetFlags() & ~(kFlagRecreateTextures | kFlagConstantSizeAndSeed | kFlagLinkedDataInArchive);
    std::atomic_ref<uint32_t>(copy->m_Flags).store(kept | kFlagRecreateTextures | kFlagLinkedDataInArchive);
    // The copy still refers to its source's textures here; RecreateTextures replaces them at the
    // first generation request.
    copy->ResolveReferences(false);
    return copy;
}

void ProceduralMaterial::RecreateTextures()
{
    // Cleared before the early return, so the textures are recreated at most once, and not at all
    // for stored images in a playing world.
    ClearFlag(kFlagRecreateTextures);
    if (IsWorldPlaying() && m_LoadingBehavior == kLoadStoredImages)
        return;
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* old = i < m_TextureCache.size() ? m_TextureCache[i] : nullptr;
        // The cache may lack an entry if resolving stopped early, so the stored identifier is
        // tried as well.
        if (old == nullptr)
            old = ResolveReference<ProceduralTexture>(m_Textures[i].GetInstanceID(), false);
        ProceduralTexture* made = old != nullptr ? ProceduralTexture::CloneFor(*old, this) : nullptr;
        m_Textures[i] = made;
    }
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kSubstanceInputPush;
    // The copies are this material's, and the cache is filled from them.
    m_TextureCache.clear();
    ResolveReferences(false);
    // RequestGeneration returns without queueing a computation after this, so a material computed
    // on request needs the flag to get one once linked.
    if (ComputesOnRequest())
        SetFlag(kFlagComputeAfterLink);
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueLink(this);
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload)
{
    dynamic_array<InstanceID> identifiers(kMemTempAlloc);
    FindInstanceIDsOfClass(kClassProceduralMaterial, &identifiers, false);
    if (identifiers.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    // No computation may be running while the texture parameters below are reset.
    if (system != nullptr)
        system->WaitForBatch(nullptr);
    for (InstanceID identifier : identifiers)
    {
        // Looked up again by identifier, because an object listed above may be gone by its turn.
        Object* object = FindObjectByInstanceID(identifier);
        if (object == nullptr || !object->IsDerivedFrom(kClassProceduralMaterial))
            continue;
        ProceduralMaterial& material = *static_cast<ProceduralMaterial*>(object);
        bool regenerate = false;
        for (ProceduralTexture* texture : material.m_TextureCache)
        {
            if (texture == nullptr)
                continue;
            const int state = texture->GetState();
            if (state == ProceduralTexture::kStateStoredImage || state == ProceduralTexture::kStateGenerated)
            {
                // Forgets what the texture currently holds; with reload the material is then
                // generated again.
                texture->GetCurrentParameters().Reset();
                regenerate = regenerate || reload;
            }
        }
        // Device copies are handled directly for stored images, or when only unloading. Other
        // materials get their textures back through the generation requested below.
        if (material.m_LoadingBehavior == kLoadStoredImages || (unload && !reload))
            for (ProceduralTexture* texture : material.m_TextureCache)
            {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->UnloadFromDevice(false);
                if (reload)
                    texture->ReloadToDevice();
            }
        if (regenerate)
            material.RequestGeneration();
    }
    // Waits for the generations just requested, so the textures are done when this returns.
    if (system != nullptr)
        system->WaitForBatch(nullptr);
}

ORMEL_IMPLEMENT_CLASS(ProceduralMaterial, nullptr, nullptr, nullptr);
