#pragma once
// The process-wide class registry: name to identifier, identifier to name, "derives from"
// (one bit test), and objects by class identifier through each class's factory.
//
// Registration runs in two stages. RegisterAllClasses queues, per class, a register-class
// function and up to three hooks (initialisation, graphics initialisation, clean-up),
// indexed by class identifier; RunClassRegistrations runs the register-class functions and
// builds the derivation table; later passes run the hooks.
//
// Every class of the system is in the generated class table (ClassTable.h) with its
// identifier, name, base and abstract flag, so the registry always knows all 158 classes.
// A class's code hands in its factory, size and hooks with ORMEL_IMPLEMENT_CLASS; a
// concrete class whose code is not part of the program gets a placeholder factory that
// makes no object and reports it. The implementation is handed in by a static initialiser,
// so a library that defines engine classes must be linked whole (as ormel_script_library
// does for script classes).

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"

typedef Object* (*ClassFactory)(MemoryLabel label, ObjectCreationMode mode);
typedef void (*RegisterClassFunction)();
typedef void (*ClassHook)();

struct ClassRegistryRecord
{
    // Null only for Object, whose base identifier is -1.
    const ClassRegistryRecord* base;
    // Null for Object; returns null for abstract classes.
    ClassFactory factory;
    ClassID classID;
    // An owned copy of the class name.
    const char* name;
    int32_t size;
    bool isAbstract;
};

struct ClassRegistrationEntry
{
    RegisterClassFunction registerClass;
    ClassHook initialize;
    ClassHook initializeGraphics;
    ClassHook cleanup;
};

// What a class's code contributes to its registration.
struct ClassImplementation
{
    ClassFactory factory;
    int32_t size;
    ClassHook initialize;
    ClassHook initializeGraphics;
    ClassHook cleanup;
};

// Records the implementation of a class of the class table; a later call for the same
// identifier replaces it. Safe during static initialisation. False for an identifier
// outside the table.
bool AddClassImplementation(ClassID classID, const ClassImplementation& implementation);
const ClassImplementation* FindClassImplementation(ClassID classID);

// The factory of a concrete class: memory with NewWithLabel (class size, label, alignment
// 16, or the class's own when it asks for more), then the constructor with the label; the
// memory goes back when the constructor throws.
template <class T>
Object* ProduceObject(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = NewWithLabel(sizeof(T), label, alignof(T) > 16 ? (int)alignof(T) : 16, "", __LINE__);
    if (memory == nullptr)
        return nullptr;
    try
    {
        return new (memory) T(label, mode);
    }
    catch (...)
    {
        DeleteWithLabel(memory, label);
        return nullptr;
    }
}

// The factory of every abstract class.
Object* ProduceNothing(MemoryLabel label, ObjectCreationMode mode);

#define ORMEL_CLASS_IMPLEMENTATION_JOIN2(a, b) a##b
#define ORMEL_CLASS_IMPLEMENTATION_JOIN(a, b) ORMEL_CLASS_IMPLEMENTATION_JOIN2(a, b)
// In the class's source file: ORMEL_IMPLEMENT_CLASS(Type, init, graphicsInit, cleanup),
// any hook may be nullptr. The registration's name is numbered by the translation unit's
// counter, not its line: a batched compilation puts several source files in one unit.
#define ORMEL_IMPLEMENT_CLASS(Type, initialize, initializeGraphics, cleanup)                                  \
    static const bool ORMEL_CLASS_IMPLEMENTATION_JOIN(s_ClassImplementation_, __COUNTER__) = AddClassImplementation( \
        Type::kClassID, ClassImplementation{&ProduceObject<Type>, (int32_t)sizeof(Type), initialize, initializeGraphics, cleanup})
#define ORMEL_IMPLEMENT_ABSTRACT_CLASS(Type, initialize, initializeGraphics, cleanup)                         \
    static const bool ORMEL_CLASS_IMPLEMENTATION_JOIN(s_ClassImplementation_, __COUNTER__) = AddClassImplementation( \
        Type::kClassID, ClassImplementation{&ProduceNothing, (int32_t)sizeof(Type), initialize, initializeGraphics, cleanup})

// ---- Queueing and registration -------------------------------------------------------------
// Queues a class; an identifier that already has any function set is reported
// ("ClassID: %d is already registered. ClassID's have to be unique") and the new
// functions are stored all the same.
void QueueClassRegistration(ClassID classID, RegisterClassFunction registerClass, ClassHook initialize,
                            ClassHook initializeGraphics, ClassHook cleanup);
// Queues the engine core's 84 classes, then has the seven engine modules queue theirs.
void RegisterAllClasses();
// Queues the classes of one module of the class table (Navigation, Animation, Physics,
// Terrain, Physics2D, Audio, UI): the modules' class-registration functions.
void QueueNavigationClasses();
// The classes the navigation module queues, in its order.
inline constexpr ClassID kNavigationModuleClasses[] = {kClassNavMeshLayers, kClassNavMesh,         kClassNavMeshAgent,
                                                      kClassNavMeshSettings, kClassOffMeshLink, kClassNavMeshObstacle};
void QueueAnimationClasses();
void QueuePhysicsClasses();
void QueueTerrainClasses();
void QueuePhysics2DClasses();
void QueueAudioClasses();
void QueueUIClasses();

// Enters a class; an identifier already entered is ignored silently (register-class
// functions register their base first and rely on this).
void RegisterClassRecord(ClassID classID, ClassID baseClassID, const char* name, int32_t size, ClassFactory factory,
                         bool isAbstract);
// The register-class function of a class of the class table: registers its base first
// when needed, then the class with the table's constants and its implementation.
void RegisterClassFromTable(ClassID classID);

// The passes, in ascending identifier order, re-reading the list's length after every call.
void RunClassRegistrations();
void RunClassInitHooks();
void RunClassGraphicsInitHooks();
// Then frees the registration list.
void RunClassCleanupHooks();

// ---- Queries -----------------------------------------------------------------------------------
const ClassRegistryRecord* FindClassRecord(ClassID classID);
// An empty text for an identifier that is not registered.
const char* ClassIDToClassName(ClassID classID);
// -1 when no class has exactly that name (case matters).
ClassID ClassNameToClassID(std::string_view name);
ClassID ClassCStringToClassID(const char* name);
// 0 when the class has no base or is not registered.
ClassID GetBaseClassID(ClassID classID);
bool IsClassRegistered(ClassID classID);
int GetRegisteredClassCount();

namespace ClassRegistryDetail
{
// The derivation table: kClassIDCount x kClassIDCount bits; bit (c * count + b) is set when
// b is c or one of c's ancestors. Null before the object source's start-up callback.
extern const uint64_t* s_DerivationBits;
}

// Is class c, or does it derive from, class b: one bit test.
inline bool IsDerivedFrom(ClassID c, ClassID b)
{
    if ((uint32_t)c >= (uint32_t)kClassIDCount || (uint32_t)b >= (uint32_t)kClassIDCount ||
        ClassRegistryDetail::s_DerivationBits == nullptr)
        return false;
    uint32_t bit = (uint32_t)c * (uint32_t)kClassIDCount + (uint32_t)b;
    return (ClassRegistryDetail::s_DerivationBits[bit >> 6] >> (bit & 63)) & 1;
}

// Appends, in ascending identifier order, every registered class that is or derives from
// the base; with onlyConcrete set, abstract classes are left out.
void FindAllDerivedClasses(ClassID baseClassID, dynamic_array<ClassID>& result, bool onlyConcrete);

// Walk the instance-identifier map without the lock (main thread) and take the objects
// whose class is or derives from the class: their identifiers or addresses. Without a list
// they only count. With sort, the appended entries are in ascending instance identifier.
int FindInstanceIDsOfClass(ClassID classID, dynamic_array<InstanceID>* result, bool sort);
int FindObjectsOfClass(ClassID classID, dynamic_array<Object*>* result, bool sort);

// The record's factory (null for abstract classes, no message), then the identifier as
// the creation mode says. Null when the class is not registered or has no factory.
Object* CreateObjectOfClass(ClassID classID, InstanceID identifier, MemoryLabel label, ObjectCreationMode mode);

// The registry's tables: made by the object source's start-up callback, freed by its
// shutdown callback.
void CreateClassRegistryTables();
void DestroyClassRegistryTables();
