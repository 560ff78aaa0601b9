#pragma once
// Everything a class's transfer routine is instantiated with, and the forwarders that
// ORMEL_DECLARE_SERIALIZE declares (see SerializeUtility.h). The type-tree forwarder opens
// the root "Base" node with the class's name as its type. The routine is instantiated
// here for the four kinds, so that derived classes in other sources can run it first.

#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/ReferenceRemapTransfer.h"
#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"

#define ORMEL_IMPLEMENT_TRANSFER(Type)                                                                  \
    template void Type::Transfer(BinaryWriteTransfer&);                                                 \
    template void Type::Transfer(BinaryReadTransfer&);                                                  \
    template void Type::Transfer(ReferenceRemapTransfer&);                                              \
    template void Type::Transfer(TypeTreeBuilder&);                                                     \
    void Type::TransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }                     \
    void Type::TransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); }                       \
    void Type::TransferRemapPPtrs(ReferenceRemapTransfer& transfer) { Transfer(transfer); }             \
    void Type::TransferTypeTree(TypeTreeBuilder& transfer)                                              \
    {                                                                                                   \
        transfer.BeginField("Base", Type::GetClassStringStatic(), this, kNoTransferMetaFlags);         \
        Transfer(transfer);                                                                             \
        transfer.EndField();                                                                            \
    }

// A name kept as a SharedNameString, stored as a "string". Reading assigns it under the
// label given (the owning object's).
template <class TransferFunction, class Name>
void TransferSharedName(TransferFunction& transfer, Name& name, const char* fieldName, MemoryLabel label,
                        TransferMetaFlags metaFlags = kNoTransferMetaFlags)
{
    std::string text;
    if constexpr (!TransferFunction::kIsReading)
        text = name.c_str() != nullptr ? name.c_str() : "";
    transfer.Transfer(text, fieldName, metaFlags);
    if constexpr (TransferFunction::kIsReading)
        name.AssignCString(text.c_str(), label);
}
