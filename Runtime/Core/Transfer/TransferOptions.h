#pragma once
// The transfer flags word, given when a transfer is set up and constant while it runs,
// and the meta flags attached to every field visit and recorded in its type-tree node.

#include <cstdint>

enum : uint32_t
{
    kNoTransferFlags = 0,
    // The data belongs to a serialized file: object references travel as (file
    // identifier, path identifier) pairs mapped through the persistent manager instead of
    // instance identifiers.
    kTransferSerializedFile = 0x1,
    // Type-tree builds only: nodes whose meta flags hold kNoIndexFlag get index -1 and do
    // not advance the count.
    kTransferSkipIndexOfFlaggedFields = 0x20,
    // Set by the serialized-file reader on every file it opens.
    kTransferReadFromSerializedFile = 0x100,
    // Reading only: the sprites' vertex and index arrays lie in the GPU resource image
    // ("resG"), each stored as its element count and the offset of its bytes there.
    kTransferSpriteMeshInResourceImage = 0x200,
    // Leaves out the hierarchy links (a component's game object, a game object's component
    // list, a transform's father and children): cloning and copying keep their own.
    kTransferIgnoreHierarchyLinks = 0x4000,
    // The object is read on the loading thread: object references read are resolved
    // through the instance-identifier map under the object-registry lock and loaded when
    // absent.
    kTransferResolveReferencesLocked = 0x800000,
    // A built-in resources file: no engine-version check, every object fully hidden.
    kTransferBuiltinResources = 0x1000000
};

typedef uint32_t TransferMetaFlags;
enum : TransferMetaFlags
{
    kNoTransferMetaFlags = 0,
    // Carried by the "Array" of every string and by the two fields of a reference, and so
    // inherited by their children.
    kHideInEditorMask = 0x1,
    // A field an editor shows but does not let anyone change.
    kNotEditableMask = 0x10,
    // A reference whose target belongs with the referencing object: the reference
    // collector follows it.
    kStrongPPtrMask = 0x40,
    // A one-byte field that animation treats as a boolean.
    kTreatIntegerValueAsBoolean = 0x100,
    // With kTransferSkipIndexOfFlaggedFields the node gets no index.
    kNoIndexFlag = 0x1000,
    // The stream is aligned to 4 bytes after this field.
    kAlignBytesFlag = 0x4000,
    // Some field inside this node is followed by alignment; never inherited by a child.
    kAnyChildUsesAlignBytesFlag = 0x8000,
    // A hierarchy link (see kTransferIgnoreHierarchyLinks).
    kHierarchyLinkFlag = 0x10000,
    // The node of a vector-like value (vectors, quaternions, float colours): its
    // components are edited as one.
    kVectorLikeFlag = 0x200000,
    // A field that animation curves never drive, whatever its type.
    kDontAnimateFlag = 0x800000
};
