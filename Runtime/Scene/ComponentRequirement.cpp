/*
 * Answers which classes a component class requires, which it conflicts with and whether it may
 * repeat, from tables keyed by class identifier. The rows name classes by string; the first query
 * turns the names into identifiers and spreads each requirement and conflict over the owner's
 * derived classes, so a query is one lookup with no walk up the bases. A startup callback creates
 * the tables and its counterpart destroys them, and queries are valid only in between. The list
 * queries add an empty list for a class not met before, so even they can write to the tables.
 */
#include "Runtime/Scene/ComponentRequirement.h"

#include <algorithm>
#include <map>
#include <new>
#include <set>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/STLAllocator.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"

namespace
{
// A rule in one direction, held by class name: owner is the class that gets the entry, and nothing
// is implied for other.
struct Rule
{
    const char* owner;
    const char* other;
};

// (A, B): A requires B.
const Rule kRequirementRows[] = {
    {"Renderer", "Transform"}, {"MeshFilter", "Transform"}, {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"}, {"WorldParticleCollider", "Transform"}, {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"}, {"Camera", "Transform"}, {"Light", "Transform"},
    {"SpriteRenderer", "Transform"}, {"Rigidbody", "Transform"}, {"Rigidbody2D", "Transform"},
    {"Collider2D", "Transform"}, {"Joint2D", "Transform"}, {"GUIElement", "Transform"}, {"AudioSource", "Transform"},
    {"AudioListener", "Transform"}, {"AudioReverbZone", "Transform"}, {"TextMesh", "Transform"},
    {"Collider", "Transform"}, {"Halo", "Transform"}, {"Cloth", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"}, {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"}, {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"}, {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "MeshRenderer"},
    {"Joint", "Rigidbody"}, {"ConstantForce", "Rigidbody"},
    {"Joint2D", "Rigidbody2D"},
    {"FlareLayer", "Camera"}, {"GUILayer", "Camera"},
    {"Canvas", "RectTransform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"}};

// Crossed with the 2D list when the tables are built: 4 times 3 names make 12 pairs, entered both
// ways as 24 rows.
const char* const kPhysics3D[] = {"Rigidbody", "Collider", "Joint", "ConstantForce"};
const char* const kPhysics2D[] = {"Rigidbody2D", "Collider2D", "Joint2D"};

// (A, B): A conflicts with B; the 3D and 2D physics rows are added in both directions.
const Rule kRendererConflictRows[] = {
    {"MeshFilter", "SpriteRenderer"}, {"MeshRenderer", "SpriteRenderer"},
    {"SpriteRenderer", "MeshFilter"}, {"SpriteRenderer", "MeshRenderer"}};

// These names are not spread to derived classes, so each class that may repeat has to be listed
// itself.
const char* const kAllowMultiple[] = {
    "HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint", "SpringJoint", "SpringJoint2D",
    "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D", "AudioSource", "OffMeshLink", "Skybox",
    "BrevixBehaviour", "NetworkView", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
    "CircleCollider2D", "BoxCollider2D", "EdgeCollider2D", "PolygonCollider2D"};

// Map nodes do not move when entries are added, so a list reference handed out earlier survives
// later queries for other classes.
typedef std::map<ClassID, ComponentClassList, std::less<ClassID>,
                 stl_allocator<std::pair<const ClassID, ComponentClassList>, kMemResource>>
    RuleTable;
typedef std::set<ClassID, std::less<ClassID>, stl_allocator<ClassID, kMemResource>> ClassSet;

struct RuleTables
{
    RuleTable requirements;
    RuleTable conflicts;
    ClassSet allowMultiple;
    bool built = false;
};

// Null before CreateRuleTables and after DestroyRuleTables.
RuleTables* s_Tables = nullptr;

void CreateRuleTables()
{
    // The memory comes from the labelled allocator, so the object is built in place and must be
    // torn down by an explicit destructor call and a free with the same label.
    void* memory = MallocWithLabel(sizeof(RuleTables), 16, kMemResource, kAllocateOptionNone, "", __LINE__);
    s_Tables = new (memory) RuleTables();
}

void DestroyRuleTables()
{
    if (s_Tables == nullptr)
        return;
    s_Tables->~RuleTables();
    FreeWithLabel(s_Tables, kMemResource);
    s_Tables = nullptr;
}

// The variable exists for its initializer: the comma expression registers the two callbacks and
// then yields true.
const bool s_RuleTablesRegistered = (AddStartupCallback(CreateRuleTables, DestroyRuleTables, 0), true);

void InsertSorted(ComponentClassList& list, ClassID classID)
{
    // Keeps the list ascending and free of duplicates. Inserting 33 into 4, 54 gives 4, 33, 54;
    // inserting 54 again changes nothing. Duplicates can arise when rows for a class and for its
    // base name the same other class.
    ClassID* position = std::lower_bound(list.begin(), list.end(), classID);
    if (position == list.end() || *position != classID)
        list.insert(position, classID);
}

ComponentClassList& ListOf(RuleTable& table, ClassID classID)
{
    auto found = table.find(classID);
    // A class met for the first time gets an empty list, so callers receive a valid reference even
    // without rules.
    if (found == table.end())
        found = table.emplace(classID, ComponentClassList(kMemResource)).first;
    return found->second;
}

// Puts other into the list of owner and of every class derived from owner.
void AddRow(RuleTable& table, ClassID owner, ClassID other)
{
    dynamic_array<ClassID> derived(kMemTempAlloc);
    FindAllDerivedClasses(owner, derived, false);
    // The owner is added if the search did not return it, so a row for Renderer reaches Renderer
    // itself as well as its derived classes.
    if (std::find(derived.begin(), derived.end(), owner) == derived.end())
        derived.push_back(owner);
    for (ClassID classID : derived)
        InsertSorted(ListOf(table, classID), other);
}

void AddConflictRow(RuleTables& tables, const char* owner, const char* other)
{
    ClassID ownerID = ClassCStringToClassID(owner);
    ClassID otherID = ClassCStringToClassID(other);
    // A negative identifier means the name is not a known class, and the row is dropped. Only the
    // owner's side is entered; a conflict that holds both ways needs a second call with the names
    // swapped.
    if (ownerID >= 0 && otherID >= 0)
        AddRow(tables.conflicts, ownerID, otherID);
}

RuleTables& BuiltTables()
{
    // Dereferenced without a test: the startup callback must have run.
    RuleTables& tables = *s_Tables;
    if (tables.built)
        return tables;
    // Set before the filling, which works on the tables directly and does not come back through
    // this function.
    tables.built = true;
    tables.requirements.clear();
    tables.conflicts.clear();
    tables.allowMultiple.clear();

    // Every class the rows name is registered in this system; a row naming an unknown
    // class would reach nothing, so it is left out as the conflict rows are.
    for (const Rule& row : kRequirementRows)
    {
        ClassID ownerID = ClassCStringToClassID(row.owner);
        ClassID otherID = ClassCStringToClassID(row.other);
        if (ownerID >= 0 && otherID >= 0)
            AddRow(tables.requirements, ownerID, otherID);
    }
    for (const Rule& row : kRendererConflictRows)
        AddConflictRow(tables, row.owner, row.other);
    for (const char* physics3D : kPhysics3D)
        for (const char* physics2D : kPhysics2D)
        {
            AddConflictRow(tables, physics3D, physics2D);
            AddConflictRow(tables, physics2D, physics3D);
        }
    for (const char* name : kAllowMultiple)
    {
        ClassID classID = ClassCStringToClassID(name);
        if (classID >= 0)
            tables.allowMultiple.insert(classID);
    }
    return tables;
}
}

const ComponentClassList& GetRequiredComponents(ClassID classID)
{
    // The reference stays valid until DestroyRuleTables, and the list does not change once the
    // tables are built.
    return ListOf(BuiltTables().requirements, classID);
}

const ComponentClassList& GetConflictingComponents(ClassID classID)
{
    return ListOf(BuiltTables().conflicts, classID);
}

bool AllowsMultipleInstances(ClassID classID)
{
    // Looks up exactly this class; an entry for its base does not count.
    return BuiltTables().allowMultiple.count(classID) != 0;
}
