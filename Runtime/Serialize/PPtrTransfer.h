#pragma once
// The stored form of an object reference (a PPtr) in every transfer. In a serialized
// file a reference is two signed 32-bit numbers, "m_FileID" (0: the file itself, n >= 1:
// entry n of the file's external-reference table) and "m_PathID" (the target's local
// identifier in that file, 0 for no object). In memory (cloning and the like) the first
// number is the instance identifier itself and the second is 0.

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

// For a file, the persistent manager names the target: (0, 0) for no object and for an
// object it does not hold; a target in a file the written file does not reference yet
// gets a new external-reference entry.
inline void PPtrTransferWrite(InstanceID identifier, BinaryWriteTransfer& writer)
{
    int32_t fileID = 0;
    LocalIdentifierInFile pathID = 0;
    if (!writer.IsSerializingForFile())
        fileID = identifier;
    else if (identifier != 0)
        InstanceIDToSerializedIdentifier(identifier, &fileID, &pathID);
    writer.WriteValue(fileID);
    writer.WriteValue(pathID);
}

// A file identifier outside the file's external-reference table is reported and reads as
// no object: it never reaches the persistent manager's tables.
inline void PPtrTransferRead(InstanceID& identifier, BinaryReadTransfer& reader)
{
    int32_t fileID = 0;
    LocalIdentifierInFile pathID = 0;
    reader.ReadValue(fileID);
    reader.ReadValue(pathID);
    if (!reader.IsSerializingForFile())
    {
        identifier = fileID;
        return;
    }
    if (pathID == 0)
    {
        identifier = 0;
        return;
    }
    if (fileID < 0 || fileID > reader.GetExternalReferenceCount())
    {
        ErrorString(FormatString("Object reference with file identifier %d and path identifier %d is invalid: the file "
                                 "has %d external references",
                                 fileID, (int)pathID, reader.GetExternalReferenceCount())
                        .c_str());
        identifier = 0;
        return;
    }
    identifier = SerializedIdentifierToInstanceID(fileID, pathID);
}

// The two children of a reference's node.
inline void PPtrTransferTypeTree(TypeTreeBuilder& builder)
{
    builder.AddLeaf("m_FileID", "int", 4, kHideInEditorMask);
    builder.AddLeaf("m_PathID", "int", 4, kHideInEditorMask);
}

// A reference field: a node of type "PPtr<" + class name + ">" with its two children.
inline void TypeTreeTransferPPtrField(TypeTreeBuilder& builder, const char* name, const char* typeName,
                                      TransferMetaFlags metaFlags = kNoTransferMetaFlags)
{
    builder.BeginField(name, typeName, metaFlags);
    PPtrTransferTypeTree(builder);
    builder.EndField();
}

inline void PPtrTransferRemap(InstanceID& identifier, ReferenceRemapTransfer& transfer,
                              TransferMetaFlags metaFlags = kNoTransferMetaFlags)
{
    InstanceID answer = transfer.GetGenerateIDFunctor().GenerateInstanceID(identifier, transfer.GetMetaFlags() | metaFlags);
    if (transfer.IsWritingBack())
        identifier = answer;
}
