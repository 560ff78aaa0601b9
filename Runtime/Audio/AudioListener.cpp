#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
ORMEL_IMPLEMENT_TRANSFER(AudioListener)

ORMEL_IMPLEMENT_CLASS(AudioListener, nullptr, nullptr, nullptr);
