#pragma once
// What every transfer kind starts with: its flags word and a user-data pointer (null in
// every transfer of the engine). And TransferBase, the state of the transfers that walk
// object references: the functor that receives each reference, whether its answer is
// written back, and a stack of meta flags whose top is the flags of the field being
// visited.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/GenerateIDFunctor.h"
#include "Runtime/Core/Transfer/TransferOptions.h"

class TransferCommon
{
public:
    explicit TransferCommon(uint32_t flags) : m_Flags(flags), m_UserData(nullptr) {}

    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    bool IsSerializingForFile() const { return HasFlag(kTransferSerializedFile); }
    // Class routines leave the hierarchy links out when this says so; the same answer in
    // all four kinds keeps their layouts in step.
    bool IgnoresHierarchyLinks() const { return HasFlag(kTransferIgnoreHierarchyLinks); }
    void* GetUserData() const { return m_UserData; }

protected:
    uint32_t m_Flags;
    void* m_UserData;
};

class TransferBase : public TransferCommon
{
public:
    TransferBase(uint32_t flags, bool writeBack);

    // Set by the caller after construction.
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    bool IsWritingBack() const { return m_WriteBack; }

    // Places (flags | current flags) on top and makes it current.
    void PushMetaFlags(TransferMetaFlags flags);
    // The bottom entry (0) stays: an unmatched pop cannot empty the stack.
    void PopMetaFlags();
    TransferMetaFlags GetMetaFlags() const { return m_MetaFlags; }

protected:
    GenerateIDFunctor* m_Functor;
    dynamic_array<TransferMetaFlags> m_MetaFlagStack;
    TransferMetaFlags m_MetaFlags;
    bool m_WriteBack;
};
