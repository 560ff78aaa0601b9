/*
 * Creates, resets and serialises a box that may be a view volume. A newly constructed area has
 * size 0 and is no view volume; the unit-sized view volume comes only from Reset, so code that
 * creates one must reset, read or set it.
 */
#include "Runtime/Camera/OcclusionArea.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

OcclusionArea::OcclusionArea(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Size(0.0f, 0.0f, 0.0f), m_Center(0.0f, 0.0f, 0.0f), m_IsViewVolume(false)
{
}

void OcclusionArea::Reset()
{
    Super::Reset();
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_IsViewVolume = true;
}

template <class TransferFunction>
void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_IsViewVolume, "m_IsViewVolume");
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(OcclusionArea)

ORMEL_IMPLEMENT_CLASS(OcclusionArea, nullptr, nullptr, nullptr);
