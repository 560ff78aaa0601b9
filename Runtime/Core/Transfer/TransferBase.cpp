/*
 * Keeps the current meta flags equal to the top entry of the stack.
 */
#include "Runtime/Core/Transfer/TransferBase.h"

TransferBase::TransferBase(uint32_t flags, bool writeBack)
    : TransferCommon(flags), m_Functor(nullptr), m_MetaFlagStack(kMemTempAlloc), m_MetaFlags(0), m_WriteBack(writeBack)
{
    m_MetaFlagStack.reserve(4);
    m_MetaFlagStack.push_back(0);
}

void TransferBase::PushMetaFlags(TransferMetaFlags flags)
{
    // Flags accumulate: pushing 0x1 and then 0x40 makes 0x41 current, and one pop brings back 0x1.
    m_MetaFlags |= flags;
    m_MetaFlagStack.push_back(m_MetaFlags);
}

void TransferBase::PopMetaFlags()
{
    if (m_MetaFlagStack.size() > 1)
        m_MetaFlagStack.pop_back();
    m_MetaFlags = m_MetaFlagStack.back();
}
