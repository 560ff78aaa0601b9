#pragma once
// One transfer kind of script-field serialization over a script object: its fields as a
// stream, a stream read back into it, and its fields' type tree.
#include <algorithm>
#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Brevix/Serialization/ScriptFieldCommands.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace scriptfields
{
typedef dynamic_array<uint8_t> Bytes;

// The fields as a stream, with a list built for this transfer when no slot is given.
inline Bytes WriteFields(ScriptingObject* object, ScriptFieldLayoutSlot* slot = nullptr,
                         uint32_t flags = kNoTransferFlags)
{
    Bytes bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().Begin(sink);
    TransferScriptFields(transfer, object, ScriptObjectClass(object), slot);
    transfer.GetCachedWriter().End();
    return bytes;
}

// Reads the stream (or its first windowSize bytes) into the object; answers whether the read
// stayed in bounds and, through end, where it stopped.
inline bool ReadFields(ScriptingObject* object, const Bytes& stream, size_t windowSize = (size_t)-1,
                       size_t* end = nullptr, uint32_t flags = kNoTransferFlags)
{
    MemoryCacheReader source(stream);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().Begin(source, 0, std::min(windowSize, stream.size()));
    TransferScriptFields(transfer, object, ScriptObjectClass(object), nullptr);
    size_t position = transfer.GetCachedReader().End();
    if (end != nullptr)
        *end = position;
    return !transfer.IsOutOfBounds();
}

// The fields' nodes under a root "Base".
inline void BuildFieldTree(ScriptingObject* object, TypeTree& tree, ScriptFieldLayoutSlot* slot = nullptr)
{
    tree.InitNode();
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    builder.BeginField("Base", "BrevixBehaviour", nullptr, kNoTransferMetaFlags);
    TransferScriptFields(builder, object, ScriptObjectClass(object), slot);
    builder.EndField();
}
} // namespace scriptfields
