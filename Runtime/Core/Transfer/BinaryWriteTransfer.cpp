/*
 * Writes a reference as a file identifier followed by a path identifier, always both, so its size
 * does not depend on the destination.
 */
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"

#include "Runtime/Core/BaseClasses/Object.h"

void BinaryWriteTransfer::WriteReference(InstanceID identifier)
{
    int32_t fileIdentifier = identifier;
    LocalIdentifierInFile pathIdentifier = 0;
    if (IsSerializingForFile())
        InstanceIDToSerializedIdentifier(identifier, &fileIdentifier, &pathIdentifier);
    m_Cache.Write(fileIdentifier);
    m_Cache.Write(pathIdentifier);
}
