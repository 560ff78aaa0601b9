#include "Runtime/IMGUI/GUIStyle.h"

#include "Runtime/Core/Transfer/TransferFunctions.h"

void RectOffset::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void RectOffset::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void GUIStyle::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void GUIStyle::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}
