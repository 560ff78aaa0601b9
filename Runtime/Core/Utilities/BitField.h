#pragma once
// A 32-bit mask, one bit per layer: cameras' culling masks, lights' and raycasts' layer
// masks. Stored as "BitField" (version 2) with one "unsigned int" "m_Bits".

#include <cstdint>

#include "Runtime/Core/Transfer/TransferOptions.h"

struct BitField
{
    uint32_t m_Bits = 0;

    // The mask word is hidden (1) and edited as a set of layers (0x400000).
    static constexpr TransferMetaFlags kBitsMetaFlags = 0x400001;

    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", kBitsMetaFlags);
    }
};
