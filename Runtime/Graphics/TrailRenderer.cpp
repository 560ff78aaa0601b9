#include "Runtime/Graphics/TrailRenderer.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

template <class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time");
    transfer.Transfer(m_StartWidth, "m_StartWidth");
    transfer.Transfer(m_EndWidth, "m_EndWidth");
}
ORMEL_IMPLEMENT_TRANSFER(TrailRenderer)

ORMEL_IMPLEMENT_CLASS(TrailRenderer, nullptr, nullptr, nullptr);
