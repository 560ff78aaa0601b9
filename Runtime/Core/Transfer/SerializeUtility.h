#pragma once
// How an engine class stores its fields. The class describes them once, in one member
// template that the four transfer kinds run alike (binary write, binary read, reference
// remap, type-tree build); the order of the visits is the stored layout:
//
//   // Header, in the class body, after ORMEL_DECLARE_OBJECT:
//   ORMEL_DECLARE_SERIALIZE(Light)
//
//   // Source:
//   template <class TransferFunction>
//   void Light::Transfer(TransferFunction& transfer)
//   {
//       Super::Transfer(transfer);          // the base class's fields first
//       transfer.Transfer(m_Range, "m_Range");
//       transfer.Transfer(m_Enabled, "m_Enabled", kTreatIntegerValueAsBoolean);
//       transfer.Align();                   // after fields narrower than 4 bytes
//       if (!transfer.IgnoresHierarchyLinks())
//           transfer.Transfer(m_Target, "m_Target", kStrongPPtrMask);
//   }
//   ORMEL_IMPLEMENT_TRANSFER(Light)         // from Runtime/Core/Transfer/TransferFunctions.h
//
// Strings align themselves; a run of fields narrower than 4 bytes is followed by an
// alignment point only where the routine places one. A routine that leaves fields out
// (on the transfer's flags) takes the same decision in all four kinds.

class BinaryWriteTransfer;
class BinaryReadTransfer;
class ReferenceRemapTransfer;
class TypeTreeBuilder;

#define ORMEL_DECLARE_SERIALIZE(Type)                                         \
public:                                                                       \
    template <class TransferFunction>                                         \
    void Transfer(TransferFunction& transfer);                                \
    void TransferWrite(BinaryWriteTransfer& transfer) override;               \
    void TransferRead(BinaryReadTransfer& transfer) override;                 \
    void TransferRemapPPtrs(ReferenceRemapTransfer& transfer) override;       \
    void TransferTypeTree(TypeTreeBuilder& transfer) override;                \
                                                                              \
private:
