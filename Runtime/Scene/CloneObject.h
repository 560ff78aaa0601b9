#pragma once
// Cloning: an asset is copied alone; a game object, or any of its components, is copied
// with its whole game object and every descendant, and references between the copied
// objects are redirected to the copies. References to anything outside the clone stay.
// Each copy is made by writing its source through the binary transfer into memory blocks
// and reading the bytes back, hierarchy links left out; the links are set directly.

#include <utility>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Core/Transfer/GenerateIDFunctor.h"

// Pairs of (source identifier, copy's identifier), sorted by the source identifier once
// collected. Lives for one clone operation.
class TempRemapTable
{
public:
    typedef std::pair<InstanceID, InstanceID> Pair;

    TempRemapTable() : m_Pairs(kMemTempAlloc) {}

    void reserve(size_t count) { m_Pairs.reserve(count); }
    void Insert(InstanceID source, InstanceID copy) { m_Pairs.push_back(Pair(source, copy)); }
    // Sorts by source identifier; a source met twice keeps its first copy.
    void Sort();
    // The copy's identifier, or null when the source is not in the table.
    const InstanceID* Find(InstanceID source) const;

    size_t size() const { return m_Pairs.size(); }
    const Pair* begin() const { return m_Pairs.begin(); }
    const Pair* end() const { return m_Pairs.end(); }

private:
    dynamic_array<Pair> m_Pairs;
};

// Answers the copy's identifier for a source in the table, else the identifier itself.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(&table) {}
    InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags metaFlags) override;

private:
    const TempRemapTable* m_Table;
};

// The script API's single-object clone: the copy named with "(Clone)" appended, all copies
// activated.
Object* CloneObject(Object& source);
// Clones into the caller's table, names the copy with "(Clone)" and places it at the world
// position and rotation; the caller activates (ActivateClonedObjects) and frees the table.
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table);
// InstantiateObject with a table of its own, then the activation.
Object* InstantiateObjectAt(Object& source, const Vector3f& position, const Quaternionf& rotation);
// Creates the copies, fills the table, copies the stored state and remaps the references;
// returns the copy of the source.
Object* CloneObjectGraph(Object& source, TempRemapTable& table);
// Clears every copy's hide flags and runs its AfterLoad (4), grouped by class.
void ActivateClonedObjects(const TempRemapTable& table);
