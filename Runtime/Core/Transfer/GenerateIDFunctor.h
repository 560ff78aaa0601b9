#pragma once
// Receives every object reference a reference-remap transfer meets, with the meta flags
// of its field, and answers the identifier to use in its place (a collector answers its
// argument unchanged).

#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"
#include "Runtime/Core/Transfer/TransferOptions.h"

class GenerateIDFunctor
{
public:
    virtual ~GenerateIDFunctor() {}
    virtual InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags metaFlags) = 0;
};
