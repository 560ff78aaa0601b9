/*
 * Stores the base class's data first and then the m_Assets list, an order that existing stored
 * data depends on.
 */
#include "Runtime/Misc/PreloadData.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}

ORMEL_IMPLEMENT_TRANSFER(PreloadData)
ORMEL_IMPLEMENT_CLASS(PreloadData, nullptr, nullptr, nullptr);
