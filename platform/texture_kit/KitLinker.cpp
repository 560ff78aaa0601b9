// The linker: packages pushed into a handle with clashing UIDs renamed, outputs created from
// channels of graph outputs, a selection of graph outputs, inputs made constant, and the
// linked binary that the render back end reads.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "platform/texture_kit/KitInternal.h"

using namespace texkit;

// Merges packages into one handle and serialises the result for the render back end. A push parses
// a package, gives clashing UIDs new numbers and appends its records; created outputs, constants
// and the selection then name those records by UID, so they come after the push. Pushes and
// created outputs share the set of used UIDs and the counter behind new ones, which keeps the
// numbers in a handle unique. Linking copies the lists into a binary the handle owns. A handle
// keeps a plain pointer to its context, so the context must outlive the handle's last push.
struct SubstanceLinkerContext
{
    SubstanceLinkerUIDChangedCallback uidChanged = nullptr;
};

// The working state of one link. A UID enters the used set when its record joins, and turning an
// input into a constant moves the record between lists without giving the number back.
struct SubstanceLinkerHandle
{
    SubstanceLinkerContext* context = nullptr;
    std::vector<KitInput> inputs;
    std::vector<KitInput> constants;
    std::vector<KitNode> nodes;
    std::vector<KitOutput> outputs;
    std::unordered_set<uint32_t> used;
    std::unordered_set<uint32_t> selection;
    uint32_t nextUID = 1;
    // Backs the pointer handed out by the last link: the next link replaces it and releasing the
    // handle frees it.
    std::vector<uint8_t> linked;

    size_t EntryCount() const { return inputs.size() + constants.size() + nodes.size() + outputs.size(); }

    // New UIDs count on from the largest one met.
    void Meet(uint32_t uid)
    {
        // UINT32_MAX is left out because adding one would wrap the counter to 0, which a node's
        // source fields use for no source.
        if (uid >= nextUID && uid != UINT32_MAX)
            nextUID = uid + 1;
    }
    // A UID used neither in the handle nor among the ones about to join it.
    uint32_t FreshUID(const std::unordered_set<uint32_t>& incoming)
    {
        // Once UINT32_MAX has been given out the counter wraps to 0; the loop steps over it and
        // carries on from 1 past the numbers taken. The cap on entries leaves plenty of free ones.
        while (nextUID == 0 || used.count(nextUID) != 0 || incoming.count(nextUID) != 0)
            ++nextUID;
        return nextUID++;
    }

    KitInput* FindInput(uint32_t uid)
    {
        for (KitInput& input : inputs)
            if (input.uid == uid)
                return &input;
        return nullptr;
    }
    bool HasNode(uint32_t uid) const
    {
        return std::any_of(nodes.begin(), nodes.end(), [uid](const KitNode& node) { return node.uid == uid; });
    }
};

int32_t substanceLinkerContextInit(SubstanceLinkerContext** context, uint32_t version, int32_t)
{
    // Counted, and a due injected error returned, before the arguments are looked at, so refused
    // calls count too.
    if (int32_t error = EnterCall(kSubstanceCallLinkerContextInit))
        return error;
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    *context = nullptr;
    if (version != kSubstanceLinkerVersion)
        return kSubstanceErrorVersion;
    *context = new SubstanceLinkerContext();
    return kSubstanceOk;
}

int32_t substanceLinkerContextSetCallback(SubstanceLinkerContext* context, int32_t kind, void* function)
{
    if (context == nullptr || kind != kSubstanceCallbackLinkerUIDChanged)
        return kSubstanceErrorInvalidArgument;
    // A null function removes the callback; a push tests for that before calling it.
    context->uidChanged = reinterpret_cast<SubstanceLinkerUIDChangedCallback>(function);
    return kSubstanceOk;
}

int32_t substanceLinkerContextRelease(SubstanceLinkerContext* context)
{
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete context;
    return kSubstanceOk;
}

int32_t substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context)
{
    if (int32_t error = EnterCall(kSubstanceCallLinkerHandleInit))
        return error;
    if (handle == nullptr || context == nullptr)
        return kSubstanceErrorInvalidArgument;
    *handle = new SubstanceLinkerHandle();
    (*handle)->context = context;
    return kSubstanceOk;
}

int32_t substanceLinkerHandleRelease(SubstanceLinkerHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete handle;
    return kSubstanceOk;
}

int32_t substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, size_t size)
{
    if (int32_t error = EnterCall(kSubstanceCallPushAssembly))
        return error;
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    std::vector<KitGraph> graphs;
    if (int32_t error = ReadPackage(static_cast<const uint8_t*>(data), size, graphs))
        return error;

    // The whole package is gathered before the first rename, so that a new number can't equal one
    // that comes later in it. With 1 and 2 in the handle and 1, 2, 3 arriving, the counter moves
    // to 4: 1 becomes 4, 2 becomes 5 and 3 stays.
    std::unordered_set<uint32_t> incoming;
    for (const KitGraph& graph : graphs)
    {
        for (const KitInput& input : graph.inputs)
            incoming.insert(input.uid);
        for (const KitNode& node : graph.nodes)
            incoming.insert(node.uid);
    }
    // ReadPackage refuses repeated UIDs, so the size of the set is the number of records. The test
    // comes before any change, and a refused package leaves the handle as it was.
    if (handle->EntryCount() + incoming.size() > kMaxLinkedEntries)
        return kSubstanceErrorPackage;
    for (uint32_t uid : incoming)
        handle->Meet(uid);

    // A UID the handle holds already is renamed, and the host is told: a second instance of
    // a graph, or two graphs that chose the same numbers.
    std::unordered_map<uint32_t, uint32_t> renamed;
    auto rename = [&](uint32_t& uid, int32_t kind) {
        if (handle->used.count(uid) != 0)
        {
            uint32_t fresh = handle->FreshUID(incoming);
            // The host gets the old number, then the new one, while the graph's records are not
            // yet in the handle's lists. The kind is 1 for an input and 0 for a graph output.
            if (handle->context->uidChanged != nullptr)
                handle->context->uidChanged(nullptr, kind, uid, fresh);
            renamed[uid] = fresh;
            uid = fresh;
        }
        handle->used.insert(uid);
    };
    auto follow = [&](uint32_t& uid) {
        auto found = renamed.find(uid);
        if (found != renamed.end())
            uid = found->second;
    };
    for (KitGraph& graph : graphs)
    {
        for (KitInput& input : graph.inputs)
            rename(input.uid, 1);
        for (KitNode& node : graph.nodes)
            rename(node.uid, 0);
        // Sources are rewritten once the graph's inputs have their final numbers. A source of 0
        // stays 0, since no record may carry that UID and so it is never a key of the map.
        for (KitNode& node : graph.nodes)
        {
            follow(node.sizeInput);
            follow(node.sourceA);
            follow(node.sourceB);
        }
        handle->inputs.insert(handle->inputs.end(), graph.inputs.begin(), graph.inputs.end());
        handle->nodes.insert(handle->nodes.end(), graph.nodes.begin(), graph.nodes.end());
    }
    return kSubstanceOk;
}

int32_t substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, int32_t mode, uint32_t uid)
{
    // Modes other than clear, unknown ones included, are counted as a select.
    if (int32_t error = EnterCall(mode == Substance_Linker_Select_Clear ? kSubstanceCallClearSelection
                                                                        : kSubstanceCallSelectOutput))
        return error;
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (mode == Substance_Linker_Select_Clear && uid == 0)
    {
        handle->selection.clear();
        return kSubstanceOk;
    }
    if (mode != Substance_Linker_Select_Select)
        return kSubstanceErrorInvalidArgument;
    // The UID must be the one the handle uses now, after any rename during the push.
    if (!handle->HasNode(uid))
        return kSubstanceErrorUnknownUID;
    handle->selection.insert(uid);
    return kSubstanceOk;
}

int32_t substanceLinkerHandleCreateOutput(SubstanceLinkerHandle* handle, uint32_t* newUID, uint32_t format,
                                          uint32_t mipCount, int32_t, const SubstanceChannelSources* sources)
{
    if (int32_t error = EnterCall(kSubstanceCallCreateOutput))
        return error;
    if (handle == nullptr || newUID == nullptr || sources == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (!IsKnownOutputFormat(format))
        return kSubstanceErrorFormat;
    if (mipCount > kMaxMipCount || sources->levelsUsed > 1)
        return kSubstanceErrorInvalidArgument;
    // Each channel has to name a graph output already in the handle, whatever its levels are;
    // ReadLinked makes the same demand of the binary.
    for (const SubstanceChannelSource& channel : sources->channels)
    {
        if (channel.channel > 3)
            return kSubstanceErrorInvalidArgument;
        if (!handle->HasNode(channel.outputUID))
            return kSubstanceErrorUnknownUID;
    }
    if (handle->EntryCount() >= kMaxLinkedEntries)
        return kSubstanceErrorOutOfMemory;
    KitOutput output;
    // Nothing is about to join here, so the used set alone decides which numbers are free.
    output.uid = handle->FreshUID({});
    output.format = uint8_t(format);
    output.mipCount = uint8_t(mipCount);
    output.sources = *sources;
    handle->used.insert(output.uid);
    handle->outputs.push_back(output);
    *newUID = output.uid;
    return kSubstanceOk;
}

int32_t substanceLinkerHandleSetConstantInput(SubstanceLinkerHandle* handle, uint32_t uid, const int32_t values[4])
{
    if (int32_t error = EnterCall(kSubstanceCallSetConstantInput))
        return error;
    if (handle == nullptr || values == nullptr)
        return kSubstanceErrorInvalidArgument;
    KitInput constant;
    if (KitInput* input = handle->FindInput(uid))
    {
        if (input->type == kSubstanceInputImage)
            return kSubstanceErrorInputType;
        // Copied before the erase, which moves the later records down and leaves the pointer
        // without its input.
        constant = *input;
        handle->inputs.erase(handle->inputs.begin() + (input - handle->inputs.data()));
        handle->constants.push_back(constant);
    }
    // Finds the record just moved, or one made constant by an earlier call, so a constant can be
    // set again with new values.
    auto found = std::find_if(handle->constants.begin(), handle->constants.end(),
                              [uid](const KitInput& input) { return input.uid == uid; });
    if (found == handle->constants.end())
        return kSubstanceErrorUnknownUID;
    // All four slots are written whatever the type's component count. Float types get the number
    // converted, so 2 is stored as 2.0f and not as the bits of integer 2.
    for (int i = 0; i < 4; ++i)
    {
        if (IsFloatType(found->type))
            found->value.floats[i] = float(values[i]);
        else
            found->value.integers[i] = values[i];
    }
    return kSubstanceOk;
}

int32_t substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const void** data, size_t* size)
{
    if (int32_t error = EnterCall(kSubstanceCallLink))
        return error;
    if (handle == nullptr || data == nullptr || size == nullptr)
        return kSubstanceErrorInvalidArgument;
    KitLinked linked;
    linked.inputs = handle->inputs;
    linked.constants = handle->constants;
    linked.nodes = handle->nodes;
    // Only the source of the first channel decides. An output with channel 0 from graph output 7
    // and channel 3 from 9 is written when 7 is selected, and left out when only 9 is. With
    // nothing selected no output is written, though inputs, constants and nodes still are.
    for (const KitOutput& output : handle->outputs)
        if (handle->selection.count(output.sources.channels[0].outputUID) != 0)
            linked.outputs.push_back(output);
    handle->linked = WriteLinked(linked);
    *data = handle->linked.data();
    *size = handle->linked.size();
    return kSubstanceOk;
}
