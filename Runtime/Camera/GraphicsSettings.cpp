/*
 * Stores the list of always included shaders, finds the settings among the managers, and ties the
 * render manager's lifetime to this class.
 */
#include "Runtime/Camera/GraphicsSettings.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}
ORMEL_IMPLEMENT_TRANSFER(GraphicsSettings)

GraphicsSettings* GetGraphicsSettingsPtr()
{
    // The cast checks the type, so a manager of another class in this slot yields null.
    return dynamic_pptr_cast<GraphicsSettings>(GetManagerFromContext(kGraphicsSettingsSlot));
}

// The render manager lives from the class-initialisation pass until the classes are
// cleaned up.
ORMEL_IMPLEMENT_CLASS(GraphicsSettings, InitializeRenderManager, nullptr, CleanupRenderManager);
