/*
 * Moves an object's stored state through a memory buffer using the binary write and read
 * transfers. Copying between objects first proves that both share a layout, because the bytes
 * carry no field names to match by, then writes the source, reads into the destination and lets it
 * finish loading. Failures are logged, not returned.
 */
#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"

void WriteObjectToBuffer(Object& object, dynamic_array<uint8_t>& buffer, uint32_t transferFlags)
{
    buffer.clear_dealloc();
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(transferFlags, kCurrentTargetPlatform);
    transfer.GetCachedWriter().Begin(sink);
    object.TransferWrite(transfer);
    // Taken before End, which gives up the block the position is measured in.
    size_t written = transfer.GetCachedWriter().GetPosition();
    // End must run first: it makes the sink trim the buffer from whole blocks to the final length,
    // which is then compared with the bytes written.
    if (!transfer.GetCachedWriter().End() || written != buffer.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromBuffer(Object& object, const dynamic_array<uint8_t>& buffer, uint32_t transferFlags)
{
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(transferFlags);
    transfer.GetCachedReader().Begin(source, 0, buffer.size());
    object.TransferRead(transfer);
    bool outOfBounds = transfer.IsOutOfBounds();
    size_t position = transfer.GetCachedReader().End();
    // Stopping short of the end is accepted; only reading beyond it is an error.
    if (outOfBounds || position > buffer.size())
        ErrorString("Error while reading serialized data.");
}

void CopyObjectData(Object& source, Object& destination)
{
    const char* const kMismatch = "Source and Destination Types do not match";
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString(kMismatch);
        return;
    }
    // A script-backed object's layout is its script's: two of one class may still differ.
    if (source.IsScriptBacked())
    {
        TypeTree sourceTree;
        TypeTree destinationTree;
        // Built with the same flags as the copy below, so the trees compare exactly the fields
        // that will be moved.
        BuildTypeTreeOfObject(source, sourceTree, kTransferIgnoreHierarchyLinks);
        BuildTypeTreeOfObject(destination, destinationTree, kTransferIgnoreHierarchyLinks);
        if (!(sourceTree == destinationTree))
        {
            ErrorString(kMismatch);
            return;
        }
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToBuffer(source, buffer, kTransferIgnoreHierarchyLinks);
    ReadObjectFromBuffer(destination, buffer, kTransferIgnoreHierarchyLinks);
    destination.AfterLoad(kAfterLoadInstantiate);
}
