#pragma once
// Four integer insets of a rectangle, as GUI styles use them for borders, margins, padding
// and overflow. Stored as "RectOffset": "m_Left", "m_Right", "m_Top", "m_Bottom".

#include <cstdint>

class BinaryReadTransfer;
class BinaryWriteTransfer;

struct RectOffset
{
    int32_t m_Left = 0;
    int32_t m_Right = 0;
    int32_t m_Top = 0;
    int32_t m_Bottom = 0;

    static const char* GetTypeString() { return "RectOffset"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Left, "m_Left");
        transfer.Transfer(m_Right, "m_Right");
        transfer.Transfer(m_Top, "m_Top");
        transfer.Transfer(m_Bottom, "m_Bottom");
    }
    // The binary forms of the template above, for callers that hold only the transfer.
    void TransferRead(BinaryReadTransfer& transfer);
    void TransferWrite(BinaryWriteTransfer& transfer);
};
