#pragma once
// The transfer that visits every object reference an object holds: each identifier goes
// through a functor, whose answer replaces it when the transfer writes back.

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Serialize/TransferBase.h"

class GenerateIDFunctor
{
public:
    virtual ~GenerateIDFunctor() = default;
    // The identifier to keep for a reference met with the given meta flags.
    virtual InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags metaFlags) = 0;
};

class ReferenceRemapTransfer : public TransferBase
{
public:
    ReferenceRemapTransfer(GenerateIDFunctor& functor, bool writeBack, uint32_t flags = kNoTransferFlags)
        : TransferBase(flags), m_Functor(functor), m_WriteBack(writeBack)
    {
    }

    GenerateIDFunctor& GetGenerateIDFunctor() { return m_Functor; }
    bool IsWritingBack() const { return m_WriteBack; }

private:
    GenerateIDFunctor& m_Functor;
    bool m_WriteBack;
};
