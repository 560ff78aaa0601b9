// The render back end: contexts with the host's callbacks, handles over linked binaries,
// pushed values and outputs, and the computation on the calling thread.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/texture_kit/KitInternal.h"

using namespace texkit;

// Holds what handles share: the host's callbacks and its user pointer. Handles keep a plain
// pointer to the context and free their leftover pixels through it, so a context has to outlive
// the handles made with it.
struct SubstanceContext
{
    void* userData = nullptr;
    SubstanceOutputCompletedCallback outputCompleted = nullptr;
    SubstanceBudgetExceededCallback budgetExceeded = nullptr;
    SubstanceMallocCallback malloc = nullptr;
    SubstanceFreeCallback free = nullptr;
    SubstanceInputImageCallback imageLock = nullptr;
    SubstanceInputImageCallback imageUnlock = nullptr;

    // Pixel memory comes from the host's callback when one is set, with 16 passed as the
    // alignment. Release picks its path by the free callback alone, so the two callbacks need to
    // be set as a pair, before the first output is computed.
    void* Allocate(size_t size) const
    {
        if (malloc != nullptr)
            return malloc(size, 16);
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up: 20 bytes become (20 + 15) / 16 * 16 = 32.
        return std::aligned_alloc(16, (size + 15) / 16 * 16);
    }
    void Release(void* memory) const
    {
        if (free != nullptr)
            free(memory);
        else
            std::free(memory);
    }
};

namespace
{
// A pushed value waiting for the next start.
struct PendingValue
{
    // Position in linked.inputs, which is also the position in the handle's values and images.
    uint32_t index;
    SubstanceValue4 value;
    // The host's own record, kept by address and not copied. It has to stay alive for as long as a
    // start may still read the input.
    SubstanceInputImage* image;
};

// An image input read for the start under way, as colours.
struct ReadImage
{
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
};

// How many processors and bytes the host let the handle use.
const uint64_t kNoBudget = 0;
// A budget that proves too small is offered to the host this often per output.
const int kBudgetRounds = 4;
} // namespace

// State moves in two stages: pushes collect in the pending lists, and substanceHandleStart moves
// them into values and images before it computes. Finished outputs wait in results until the host
// takes them or the handle frees them.
struct SubstanceHandle
{
    SubstanceContext* context = nullptr;
    KitLinked linked;
    // values and images run parallel to linked.inputs. They keep their contents from one start to
    // the next, so an input that is not pushed again keeps its last value.
    std::vector<SubstanceValue4> values;
    std::vector<SubstanceInputImage*> images;
    std::unordered_map<uint32_t, uint32_t> inputIndex;
    // These two maps point into linked, whose constants and nodes therefore must not be added to,
    // removed or moved once the maps are filled.
    std::unordered_map<uint32_t, const KitInput*> constants;
    std::unordered_map<uint32_t, const KitNode*> nodes;

    std::vector<PendingValue> pendingValues;
    std::vector<uint32_t> pendingOutputs;
    // Outputs by UID. The handle owns the pixels for as long as the entry is here.
    std::vector<std::pair<uint32_t, SubstanceOutputTexture>> results;

    // The queued record waits for ApplyQueuedResources; the last record is kept just to answer
    // substanceKitLastHardwareResources, whether or not it has taken effect.
    bool hasQueuedResources = false;
    SubstanceHardwareResources queuedResources{};
    bool hasLastResources = false;
    SubstanceHardwareResources lastResources{};
    uint64_t budget = kNoBudget;

    // True while substanceHandleStart runs. Calls that would change the pending lists or delete
    // the handle answer busy meanwhile, which guards against host callbacks that call back in.
    bool computing = false;
    // Bytes allocated for outputs since the start began, including those of outputs the host has
    // already taken.
    uint64_t bytesThisStart = 0;
    // Image inputs by UID, kept for one start so that the host is not asked again for every pixel.
    std::unordered_map<uint32_t, ReadImage> readImages;

    // Runs at the beginning of a start and again after the budget callback, so a record queued
    // inside that callback counts at once. Of the record, the memory budget alone is put to use
    // here.
    void ApplyQueuedResources()
    {
        if (!hasQueuedResources)
            return;
        budget = queuedResources.memoryBudget;
        hasQueuedResources = false;
    }

    // Gives back the pixels of outputs nobody took. Entries the host took were erased from results
    // and are not touched.
    void FreeResults()
    {
        for (auto& [uid, output] : results)
            context->Release(output.pixels);
        results.clear();
    }

    // The four values of an input or constant by UID; null for none.
    const SubstanceValue4* ValueOf(uint32_t uid, uint32_t* type) const
    {
        // Linked inputs come before constants. The type is written only when the UID is found, and
        // the pointer leads into the handle's own storage, so a later start can change what it
        // shows.
        auto input = inputIndex.find(uid);
        if (input != inputIndex.end())
        {
            *type = linked.inputs[input->second].type;
            return &values[input->second];
        }
        auto constant = constants.find(uid);
        if (constant != constants.end())
        {
            *type = constant->second->type;
            return &constant->second->value;
        }
        return nullptr;
    }

    // Sizes are kept as powers of two: a logarithm of 3 gives 1 << 3 = 8 pixels. A size input,
    // when the node has one and its UID is found, overrides the stored size.
    void NodeSize(const KitNode& node, int& width, int& height) const
    {
        int log2Width = node.log2Width, log2Height = node.log2Height;
        uint32_t type = 0;
        if (const SubstanceValue4* size = node.sizeInput != 0 ? ValueOf(node.sizeInput, &type) : nullptr)
        {
            // Pushed integers can be anything, so they are clamped before the shift; a negative
            // one becomes 0, which is a side of 1 pixel.
            log2Width = std::clamp(size->integers[0], 0, kMaxLog2Side);
            log2Height = std::clamp(size->integers[1], 0, kMaxLog2Side);
        }
        width = 1 << log2Width;
        height = 1 << log2Height;
    }

    // A colour from a float input (one value is a grey, missing components are 0 and an
    // absent alpha is 1), or the stored colour.
    void Color(uint32_t source, const float stored[4], float out[4]) const
    {
        uint32_t type = 0;
        const SubstanceValue4* value = source != 0 ? ValueOf(source, &type) : nullptr;
        if (value == nullptr)
        {
            std::copy(stored, stored + 4, out);
            return;
        }
        // With two components the result is (first, second, 0, 1); with three, alpha is 1.
        const int components = ComponentCount(type);
        out[0] = value->floats[0];
        out[1] = components == 1 ? value->floats[0] : value->floats[1];
        out[2] = components == 1 ? value->floats[0] : components >= 3 ? value->floats[2] : 0.0f;
        out[3] = components == 4 ? value->floats[3] : 1.0f;
    }

    // Asks the host for the image input at the size and reads it into colours. Without an
    // image, or when the host offers another size or format than asked, the image is
    // transparent black.
    const ReadImage& Image(uint32_t uid, int width, int height)
    {
        // A new entry has size 0 by 0, which no request matches because sides are at least 1. An
        // entry holds one size at a time: asking for another size refills it and makes pointers
        // into the earlier colours stale.
        ReadImage& image = readImages[uid];
        if (image.width == width && image.height == height)
            return image;
        // The size is recorded before the host is asked, so a failed read is remembered as well
        // and the host is not called again for each further pixel.
        image.width = width;
        image.height = height;
        // Every early return below relies on this fill: zero in all four components is the
        // transparent black of a missing image.
        image.rgba.assign(size_t(width) * height * 4, 0.0f);
        auto found = inputIndex.find(uid);
        if (found == inputIndex.end())
            return image;
        const uint32_t index = found->second;
        SubstanceInputImage* record = images[index];
        if (record == nullptr || context->imageLock == nullptr)
            return image;
        SubstanceInputImage request{};
        request.requestedWidth = width;
        request.requestedHeight = height;
        request.requestedFormat = linked.inputs[index].imageFormat;
        request.requestedMipCount = 1;
        // The host may rewrite its record during this call, so the record's fields are checked
        // after it and not before.
        context->imageLock(this, context->userData, index, record, &request);
        if (record->pixels != nullptr && record->width == width && record->height == height &&
            record->format == request.requestedFormat)
            ReadPixels(*record, image.rgba.data());
        // The unlock follows the lock even when the offered image was refused. The colours have
        // been copied by now, so the host's pixels are not needed past this call.
        if (context->imageUnlock != nullptr)
            context->imageUnlock(this, context->userData, index, record, &request);
        return image;
    }

    // Turns the record's pixels into floats from 0 to 1. Rows are read as tightly packed, without
    // padding, and the caller has checked that the size fits the destination.
    static void ReadPixels(const SubstanceInputImage& record, float* rgba)
    {
        const size_t count = size_t(record.width) * record.height;
        const uint8_t* bytes = static_cast<const uint8_t*>(record.pixels);
        for (size_t i = 0; i < count; ++i, rgba += 4)
        {
            // 16-bit channels are copied out with memcpy, as the host's pointer need not be
            // aligned for them; they are read in the machine's own byte order.
            uint16_t wide[4];
            switch (record.format)
            {
            case kSubstanceImageRGBA8:
                // A byte of 51 becomes 51 / 255 = 0.2.
                for (int c = 0; c < 4; ++c)
                    rgba[c] = bytes[4 * i + c] / 255.0f;
                break;
            case kSubstanceImageRGB8:
                for (int c = 0; c < 3; ++c)
                    rgba[c] = bytes[3 * i + c] / 255.0f;
                rgba[3] = 1.0f;
                break;
            case kSubstanceImageAlpha8:
                // An alpha image is white with varying alpha, so a channel source that reads red,
                // green or blue from it gets 1.
                rgba[0] = rgba[1] = rgba[2] = 1.0f;
                rgba[3] = bytes[i] / 255.0f;
                break;
            case kSubstanceImageRGBA16:
                memcpy(wide, bytes + 8 * i, 8);
                for (int c = 0; c < 4; ++c)
                    rgba[c] = wide[c] / 65535.0f;
                break;
            default: // kSubstanceImageRGB16
                // Six bytes fill three of the four elements; the fourth stays unset and is not
                // read.
                memcpy(wide, bytes + 6 * i, 6);
                for (int c = 0; c < 3; ++c)
                    rgba[c] = wide[c] / 65535.0f;
                rgba[3] = 1.0f;
                break;
            }
        }
    }

    // The node's colour at (u, v) of the unit square.
    void Evaluate(const KitNode& node, float u, float v, float out[4])
    {
        switch (node.generator)
        {
        case kGeneratorColor: Color(node.sourceA, node.colorA, out); break;
        case kGeneratorGradient:
        {
            float a[4], b[4];
            Color(node.sourceA, node.colorA, a);
            Color(node.sourceB, node.colorB, b);
            // A straight blend along u, with v ignored: a = 0, b = 1 and u = 0.125 give 0.125.
            // Since u is a pixel centre, the end colours themselves are approached but not
            // reached.
            for (int c = 0; c < 4; ++c)
                out[c] = a[c] + (b[c] - a[c]) * u;
            break;
        }
        default:
        {
            // The image is requested at the node's own size, not the mip level's, so one read
            // serves all levels. Smaller levels pick single texels without averaging: for an
            // 8-wide image, pixel 1 of the 4-wide level has u = 0.375 and takes texel 3.
            int width, height;
            NodeSize(node, width, height);
            const ReadImage& image = Image(node.sourceA, width, height);
            const int x = std::min(int(u * float(width)), width - 1);
            const int y = std::min(int(v * float(height)), height - 1);
            std::copy_n(&image.rgba[4 * (size_t(y) * width + x)], 4, out);
            break;
        }
        }
    }

    // Offers a budget that is too small to the host, which may raise it at once.
    void CheckBudget(uint64_t bytes)
    {
        // Asks again while the host keeps changing the budget but it is still too small, up to the
        // round limit. With a budget of 1000, 600 bytes used and 500 wanted, 1100 exceeds it and
        // the host is called. The result is advisory: Compute allocates afterwards whatever the
        // budget is.
        for (int round = 0; round < kBudgetRounds; ++round)
        {
            if (budget == kNoBudget || bytesThisStart + bytes <= budget || context->budgetExceeded == nullptr)
                return;
            const uint64_t before = budget;
            context->budgetExceeded(this);
            ApplyQueuedResources();
            // The host left the budget as it was, so asking again would bring nothing.
            if (budget == before)
                return;
        }
    }

    // Computes one output with its whole mip chain in a single allocation and adds it to results.
    // Each level is evaluated afresh from the generators instead of being scaled down from the one
    // above.
    int32_t Compute(uint32_t outputIndex)
    {
        const KitOutput& output = linked.outputs[outputIndex];
        // One node per channel, as red may come from one graph output and alpha from another. The
        // lookup throws for a UID without a node, so the linked data has to name existing nodes.
        const KitNode* sources[4];
        for (int c = 0; c < 4; ++c)
            sources[c] = nodes.at(output.sources.channels[c].outputUID);
        int width, height;
        // The node behind the red channel sets the size. The others are sampled over the unit
        // square, so their sizes may differ.
        NodeSize(*sources[0], width, height);
        // An 8 by 4 output with mip count 0 has 4 levels: 8x4, 4x2, 2x1 and 1x1. In RGBA8 that is
        // 128 + 32 + 8 + 4 = 172 bytes.
        const int levels = LevelCount(width, height, output.mipCount);
        const size_t bytes = ChainBytes(width, height, output.format, levels);
        CheckBudget(bytes);
        uint8_t* pixels = static_cast<uint8_t*>(context->Allocate(bytes));
        if (pixels == nullptr)
            return kSubstanceErrorOutOfMemory;
        // Counted after the allocation succeeded, so a failed output does not use up budget for
        // the ones after it.
        bytesThisStart += bytes;

        std::vector<float> level;
        size_t offset = 0;
        for (int mip = 0; mip < levels; ++mip)
        {
            const int levelWidth = std::max(width >> mip, 1), levelHeight = std::max(height >> mip, 1);
            // The buffer is reused between levels. Old contents do no harm because the loops below
            // write all four channels of every pixel.
            level.resize(size_t(levelWidth) * levelHeight * 4);
            for (int y = 0; y < levelHeight; ++y)
                for (int x = 0; x < levelWidth; ++x)
                {
                    // Samples are taken at pixel centres: a width of 4 gives 0.125, 0.375, 0.625
                    // and 0.875, and a width of 1 gives 0.5.
                    const float u = (float(x) + 0.5f) / float(levelWidth);
                    const float v = (float(y) + 0.5f) / float(levelHeight);
                    float* pixel = &level[4 * (size_t(y) * levelWidth + x)];
                    for (int c = 0; c < 4; ++c)
                    {
                        const SubstanceChannelSource& channel = output.sources.channels[c];
                        float color[4];
                        Evaluate(*sources[c], u, v, color);
                        float value = color[channel.channel];
                        // The levels map 0 to levelAt0 and 1 to levelAt1. With 1 and 0 the channel
                        // is inverted, so 0.25 becomes 0.75; with both at 1 the channel is
                        // constantly 1, whatever the source.
                        if (output.sources.levelsUsed != 0)
                            value = channel.levelAt0 + (channel.levelAt1 - channel.levelAt0) * value;
                        pixel[c] = value;
                    }
                }
            EncodeLevel(level.data(), levelWidth, levelHeight, output.format, pixels + offset);
            // The offset has to advance by the same per-level sizes that ChainBytes added up, or
            // the levels would not fill the allocation exactly.
            offset += LevelBytes(levelWidth, levelHeight, output.format);
        }

        SubstanceOutputTexture result{};
        result.pixels = pixels;
        result.width = uint16_t(width);
        result.height = uint16_t(height);
        result.format = output.format;
        // The count as it was asked for, not the number of levels made: 0 stays 0 and stands for
        // the full chain.
        result.mipCount = output.mipCount;
        // Stored before the callback, so that the host can take the output from inside it. Nothing
        // after the callback uses the entry, which may be gone by then.
        results.emplace_back(output.uid, result);
        if (context->outputCompleted != nullptr)
            context->outputCompleted(this, outputIndex);
        return kSubstanceOk;
    }
};

int32_t substanceContextInit(SubstanceContext** context, void* userData, uint32_t version, int32_t)
{
    // A nonzero answer ends the call before its arguments are looked at; this is how an error set
    // by substanceKitInjectError reaches the caller. The other EnterCall checks work the same way.
    if (int32_t error = EnterCall(kSubstanceCallContextInit))
        return error;
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    *context = nullptr;
    if (version != kSubstanceContextVersion)
        return kSubstanceErrorVersion;
    *context = new SubstanceContext();
    (*context)->userData = userData;
    return kSubstanceOk;
}

// A null function removes the callback, since every use tests for null first: memory then comes
// from the standard library again and notifications are skipped. The linker's UID callback kind
// belongs to the linker context and is refused here.
int32_t substanceContextSetCallback(SubstanceContext* context, int32_t kind, void* function)
{
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    switch (kind)
    {
    case kSubstanceCallbackOutputCompleted:
        context->outputCompleted = reinterpret_cast<SubstanceOutputCompletedCallback>(function);
        return kSubstanceOk;
    case kSubstanceCallbackBudgetExceeded:
        context->budgetExceeded = reinterpret_cast<SubstanceBudgetExceededCallback>(function);
        return kSubstanceOk;
    case kSubstanceCallbackMalloc:
        context->malloc = reinterpret_cast<SubstanceMallocCallback>(function);
        return kSubstanceOk;
    case kSubstanceCallbackFree:
        context->free = reinterpret_cast<SubstanceFreeCallback>(function);
        return kSubstanceOk;
    case kSubstanceCallbackInputImageLock:
        context->imageLock = reinterpret_cast<SubstanceInputImageCallback>(function);
        return kSubstanceOk;
    case kSubstanceCallbackInputImageUnlock:
        context->imageUnlock = reinterpret_cast<SubstanceInputImageCallback>(function);
        return kSubstanceOk;
    default: return kSubstanceErrorInvalidArgument;
    }
}

void* substanceContextGetUserData(const SubstanceContext* context)
{
    return context != nullptr ? context->userData : nullptr;
}

// Deletes the context without looking for handles that still point to it; release those first.
int32_t substanceContextRelease(SubstanceContext* context)
{
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete context;
    return kSubstanceOk;
}

int32_t substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* data, size_t size,
                            const SubstanceHardwareResources* resources)
{
    if (int32_t error = EnterCall(kSubstanceCallHandleInit))
        return error;
    if (handle == nullptr || context == nullptr || data == nullptr)
        return kSubstanceErrorInvalidArgument;
    *handle = nullptr;
    // Reading goes into a local, so on damaged data no handle has been made and the caller's
    // pointer stays null.
    KitLinked linked;
    if (int32_t error = ReadLinked(static_cast<const uint8_t*>(data), size, linked))
        return error;
    SubstanceHandle* made = new SubstanceHandle();
    made->context = context;
    // The move comes before the maps are built, because they store addresses inside made->linked.
    made->linked = std::move(linked);
    for (size_t i = 0; i < made->linked.inputs.size(); ++i)
    {
        made->inputIndex[made->linked.inputs[i].uid] = uint32_t(i);
        made->values.push_back(made->linked.inputs[i].value);
    }
    made->images.assign(made->linked.inputs.size(), nullptr);
    for (const KitInput& constant : made->linked.constants)
        made->constants[constant.uid] = &constant;
    for (const KitNode& node : made->linked.nodes)
        made->nodes[node.uid] = &node;
    // The first record takes effect at once instead of being queued. Without one the budget stays
    // 0, which means no limit.
    if (resources != nullptr)
    {
        made->lastResources = *resources;
        made->hasLastResources = true;
        made->budget = resources->memoryBudget;
    }
    *handle = made;
    return kSubstanceOk;
}

int32_t substanceHandleRelease(SubstanceHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    // A callback must not delete the handle whose start is still running beneath it.
    if (handle->computing)
        return kSubstanceErrorBusy;
    handle->FreeResults();
    delete handle;
    return kSubstanceOk;
}

// A computing handle is not refused here: the budget callback has to be able to queue a larger
// budget in the middle of a start.
int32_t substanceHandleSetHardwareResources(SubstanceHandle* handle, int32_t,
                                            const SubstanceHardwareResources* resources, void*, int32_t)
{
    if (int32_t error = EnterCall(kSubstanceCallSetHardwareResources))
        return error;
    if (handle == nullptr || resources == nullptr)
        return kSubstanceErrorInvalidArgument;
    // There is one slot, so of several records queued before a start the last one wins.
    handle->queuedResources = *resources;
    handle->hasQueuedResources = true;
    handle->lastResources = *resources;
    handle->hasLastResources = true;
    return kSubstanceOk;
}

int32_t substanceHandleStart(SubstanceHandle* handle, int32_t)
{
    if (int32_t error = EnterCall(kSubstanceCallStart))
        return error;
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (handle->computing)
        return kSubstanceErrorBusy;
    // Set before anything changes, so that callbacks made from here on find the handle busy.
    handle->computing = true;
    handle->ApplyQueuedResources();
    // Applied in the order of pushing, so the last push to an input wins.
    for (const PendingValue& pending : handle->pendingValues)
    {
        handle->values[pending.index] = pending.value;
        handle->images[pending.index] = pending.image;
    }
    handle->pendingValues.clear();
    // Outputs of an earlier start that the host did not take go now.
    handle->FreeResults();
    handle->bytesThisStart = 0;
    handle->readImages.clear();

    int32_t result = kSubstanceOk;
    std::vector<uint32_t> outputs;
    // The list is emptied before computing, so an output that fails is not tried again by the next
    // start unless it is pushed again.
    outputs.swap(handle->pendingOutputs);
    // An error does not stop the loop: the remaining outputs are still computed, and the last
    // error is the one returned.
    for (uint32_t index : outputs)
        if (int32_t error = handle->Compute(index))
            result = error;
    // The colours are dropped so that the next start asks the host again, as the images may have
    // changed by then.
    handle->readImages.clear();
    handle->computing = false;
    return result;
}

// Values that an earlier start applied stay in effect, and so does a queued hardware record; just
// the two pending lists are emptied.
int32_t substanceHandleFlush(SubstanceHandle* handle)
{
    if (int32_t error = EnterCall(kSubstanceCallFlush))
        return error;
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (handle->computing)
        return kSubstanceErrorBusy;
    handle->pendingValues.clear();
    handle->pendingOutputs.clear();
    return kSubstanceOk;
}

int32_t substanceHandlePushInput(SubstanceHandle* handle, uint32_t flags, uint32_t inputIndex, uint32_t type,
                                 const void* value, void*)
{
    if (int32_t error = EnterCall(kSubstanceCallPushInput))
        return error;
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (handle->computing)
        return kSubstanceErrorBusy;
    if (inputIndex >= handle->linked.inputs.size())
        return kSubstanceErrorIndex;
    if (handle->linked.inputs[inputIndex].type != type)
        return kSubstanceErrorInputType;
    // A hint is checked like a real push but queues nothing, and its value pointer is not looked
    // at.
    if ((flags & kSubstancePushHint) != 0)
        return kSubstanceOk;
    // Starts from what the handle holds and replaces the half that fits the type. For other types
    // than images the full 16 bytes are copied even for a single float, so the host has to supply
    // four values. A null image is accepted and clears the input.
    PendingValue pending{inputIndex, handle->values[inputIndex], handle->images[inputIndex]};
    if (type == kSubstanceInputImage)
        pending.image = static_cast<SubstanceInputImage*>(const_cast<void*>(value));
    else if (value == nullptr)
        return kSubstanceErrorInvalidArgument;
    else
        memcpy(&pending.value, value, sizeof(pending.value));
    handle->pendingValues.push_back(pending);
    return kSubstanceOk;
}

int32_t substanceHandlePushOutputs(SubstanceHandle* handle, uint32_t flags, const uint32_t* uids, uint32_t count,
                                   void*)
{
    if (int32_t error = EnterCall(kSubstanceCallPushOutputs))
        return error;
    if (handle == nullptr || (uids == nullptr && count > 0) || (flags & kSubstanceOutputsByUID) == 0)
        return kSubstanceErrorInvalidArgument;
    if (handle->computing)
        return kSubstanceErrorBusy;
    // All UIDs are looked up before any is queued, so one unknown UID leaves the pending list as
    // it was.
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto found = std::find_if(handle->linked.outputs.begin(), handle->linked.outputs.end(),
                                  [&](const KitOutput& output) { return output.uid == uids[i]; });
        if (found == handle->linked.outputs.end())
            return kSubstanceErrorUnknownUID;
        indices.push_back(uint32_t(found - handle->linked.outputs.begin()));
    }
    if ((flags & kSubstancePushHint) != 0)
        return kSubstanceOk;
    // An output already waiting is not added twice, and the first position is kept: pushing A, B
    // and then B, C computes A, B, C.
    for (uint32_t index : indices)
        if (std::find(handle->pendingOutputs.begin(), handle->pendingOutputs.end(), index) ==
            handle->pendingOutputs.end())
            handle->pendingOutputs.push_back(index);
    return kSubstanceOk;
}

int32_t substanceHandleGetInputDesc(const SubstanceHandle* handle, uint32_t index, SubstanceInputDesc* desc)
{
    if (int32_t error = EnterCall(kSubstanceCallGetInputDesc))
        return error;
    if (handle == nullptr || desc == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (index >= handle->linked.inputs.size())
        return kSubstanceErrorIndex;
    const KitInput& input = handle->linked.inputs[index];
    desc->uid = input.uid;
    desc->type = input.type;
    // This is the value from the linked binary; pushed values do not change it.
    desc->defaultValue = input.value;
    return kSubstanceOk;
}

int32_t substanceHandleGetOutputDesc(const SubstanceHandle* handle, uint32_t index, SubstanceOutputDesc* desc)
{
    if (int32_t error = EnterCall(kSubstanceCallGetOutputDesc))
        return error;
    if (handle == nullptr || desc == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (index >= handle->linked.outputs.size())
        return kSubstanceErrorIndex;
    const KitOutput& output = handle->linked.outputs[index];
    desc->uid = output.uid;
    desc->format = output.format;
    desc->mipCount = output.mipCount;
    // The size comes from the red channel's node, as in Compute, and from the values in effect. A
    // size input that was pushed but not yet started does not show here.
    handle->NodeSize(*handle->nodes.at(output.sources.channels[0].outputUID), desc->width, desc->height);
    return kSubstanceOk;
}

// Works while the handle computes, so the completed callback can collect its output straight away.
int32_t substanceHandleGetOutputs(SubstanceHandle* handle, uint32_t mode, uint32_t uid, uint32_t count,
                                  SubstanceOutputTexture* outputs)
{
    if (int32_t error = EnterCall(kSubstanceCallGetOutputs))
        return error;
    if (handle == nullptr || outputs == nullptr || mode != kSubstanceOutputsByUID || count != 1)
        return kSubstanceErrorInvalidArgument;
    auto found = std::find_if(handle->results.begin(), handle->results.end(),
                              [uid](const auto& result) { return result.first == uid; });
    if (found == handle->results.end())
        return kSubstanceErrorNoOutput;
    *outputs = found->second;
    // With the entry erased, FreeResults no longer frees these pixels and the host has to. A
    // second call for the same UID finds no output until it is computed again.
    handle->results.erase(found);
    return kSubstanceOk;
}

bool substanceKitLastHardwareResources(const SubstanceHandle* handle, SubstanceHardwareResources* resources)
{
    // On false the caller's record is left untouched.
    if (handle == nullptr || !handle->hasLastResources || resources == nullptr)
        return false;
    *resources = handle->lastResources;
    return true;
}

uint64_t substanceKitMemoryBudget(const SubstanceHandle* handle)
{
    // An answer of 0 can mean a null handle as well as a handle without a limit.
    return handle != nullptr ? handle->budget : 0;
}
