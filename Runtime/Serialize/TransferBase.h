#pragma once
// What every transfer shares: its instruction flags and the stack of meta flags that
// describe the fields being transferred.
//
// The transfers here are the part of serialization that the object base and the scripting
// bridge use today (binary read and write over memory, type trees, reference remapping);
// the serialized-file reader and writer build on them.

#include <cstdint>
#include <vector>

typedef uint32_t TransferMetaFlags;
enum : TransferMetaFlags
{
    kNoTransferMetaFlags = 0,
    kHideInEditorMask = 1 << 0,
    // On the node whose data is followed by padding to 4 bytes.
    kAlignBytesFlag = 1 << 14,
    // On the node one of whose children is followed by padding.
    kAnyChildUsesAlignBytesFlag = 1 << 15
};

// The instruction flags word of a transfer.
enum : uint32_t
{
    kNoTransferFlags = 0,
    // The transfer reads or writes a serialized file: object references travel as
    // (file, local identifier) pairs instead of instance identifiers.
    kTransferSerializedFile = 1 << 0,
    // Object references read are resolved through the instance-identifier map under the
    // object-registry lock and loaded when absent.
    kTransferResolveReferencesLocked = 1 << 23
};

class TransferBase
{
public:
    explicit TransferBase(uint32_t flags = kNoTransferFlags) : m_Flags(flags) {}

    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    bool IsSerializingForFile() const { return (m_Flags & kTransferSerializedFile) != 0; }

    // The flags of the fields that follow: these ORed onto the current ones.
    void PushMetaFlags(TransferMetaFlags flags) { m_MetaFlags.push_back(GetMetaFlags() | flags); }
    void PopMetaFlags()
    {
        if (!m_MetaFlags.empty())
            m_MetaFlags.pop_back();
    }
    TransferMetaFlags GetMetaFlags() const { return m_MetaFlags.empty() ? kNoTransferMetaFlags : m_MetaFlags.back(); }

private:
    uint32_t m_Flags;
    std::vector<TransferMetaFlags> m_MetaFlags;
};
