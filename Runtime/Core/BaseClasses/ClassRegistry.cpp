/*
 * Builds the class registry in two stages: the Queue functions fill a list indexed by class
 * identifier, then RunClassRegistrations calls each entry to create its record and fills the
 * derivation bits. The hook passes walk the same list, so registrations and hooks run in
 * identifier order, whatever order the classes were queued in. Implementations handed in earlier
 * supply factory, size and hooks; a concrete class without one gets a placeholder factory that
 * reports an error. The tables must be created before registration, and the cleanup pass ends by
 * destroying the list.
 */
#include "Runtime/Core/BaseClasses/ClassRegistry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "Runtime/Core/Allocator/STLAllocator.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// The class table's module column is pasted onto kModule, so every module named there needs an
// enumerator here.
enum ClassModule
{
    kModuleNone,
    kModuleCore,
    kModuleNavigation,
    kModuleAnimation,
    kModulePhysics,
    kModuleTerrain,
    kModulePhysics2D,
    kModuleAudio,
    kModuleUI
};

struct ClassTableEntry
{
    ClassID classID;
    const char* name;
    ClassID baseClassID;
    bool isAbstract;
    ClassModule module;
};

constexpr ClassTableEntry kClassTable[] = {
#define ORMEL_CLASS_TABLE_ENTRY(id, name, base, abstract, module) {id, #name, base, abstract != 0, kModule##module},
    ORMEL_CLASS_TABLE(ORMEL_CLASS_TABLE_ENTRY)
#undef ORMEL_CLASS_TABLE_ENTRY
};
static_assert(sizeof(kClassTable) / sizeof(kClassTable[0]) == ORMEL_CLASS_COUNT);

// By identifier: the index of the class in kClassTable, -1 for gaps.
struct ClassTableIndex
{
    int16_t index[kClassIDCount];
    constexpr ClassTableIndex() : index()
    {
        // The -1 has to be written explicitly: zero is a valid index, and a gap left at zero would
        // pass for the first class of the table.
        for (int16_t& entry : index)
            entry = -1;
        for (size_t i = 0; i < sizeof(kClassTable) / sizeof(kClassTable[0]); ++i)
            index[kClassTable[i].classID] = (int16_t)i;
    }
};
constexpr ClassTableIndex kClassTableIndex;

const ClassTableEntry* FindTableEntry(ClassID classID)
{
    // The unsigned comparison covers both ends of the range: kNoClassID, -1, becomes 4294967295
    // and fails it.
    if ((uint32_t)classID >= (uint32_t)kClassIDCount || kClassTableIndex.index[classID] < 0)
        return nullptr;
    return &kClassTable[kClassTableIndex.index[classID]];
}

// Handed in by the classes' static initialisers; constant-initialised so that the order
// of static initialisation does not matter.
struct ImplementationTable
{
    ClassImplementation entries[kClassIDCount];
    bool present[kClassIDCount];
};
constinit ImplementationTable s_Implementations = {};

// A factory is not told which class it is asked for, so each identifier gets its own instance with
// the number built in. Instances are made only for classes of the table, so the look-up of the
// name cannot give null.
template <ClassID ID>
Object* ProducePlaceholder(MemoryLabel, ObjectCreationMode)
{
    ErrorString(FormatString("Cannot create an object of class %d \"%s\": the class is not built into this program",
                             ID, FindTableEntry(ID)->name)
                    .c_str());
    return nullptr;
}

// The placeholder factory of every class of the table, by identifier.
struct PlaceholderFactories
{
    // Identifiers that the class table skips keep a null factory.
    ClassFactory factory[kClassIDCount];
    constexpr PlaceholderFactories() : factory()
    {
#define ORMEL_CLASS_PLACEHOLDER(id, name, base, abstract, module) factory[id] = &ProducePlaceholder<id>;
        ORMEL_CLASS_TABLE(ORMEL_CLASS_PLACEHOLDER)
#undef ORMEL_CLASS_PLACEHOLDER
    }
};
constexpr PlaceholderFactories kPlaceholderFactories;

// Registration functions take no argument either, so the identifier is again fixed by the
// template.
template <ClassID ID>
void RegisterTableClass()
{
    RegisterClassFromTable(ID);
}

struct RegisterFunctions
{
    RegisterClassFunction function[kClassIDCount];
    constexpr RegisterFunctions() : function()
    {
#define ORMEL_CLASS_REGISTER_FUNCTION(id, name, base, abstract, module) function[id] = &RegisterTableClass<id>;
        ORMEL_CLASS_TABLE(ORMEL_CLASS_REGISTER_FUNCTION)
#undef ORMEL_CLASS_REGISTER_FUNCTION
    }
};
constexpr RegisterFunctions kRegisterFunctions;

// Compares the characters; the default order for const char* keys would compare addresses, and a
// look-up with another copy of the name would fail.
struct ClassNameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

typedef std::map<ClassID, ClassRegistryRecord, std::less<ClassID>,
                 stl_allocator<std::pair<const ClassID, ClassRegistryRecord>, kMemBaseObject>>
    RecordsByID;
typedef std::map<const char*, ClassID, ClassNameLess, stl_allocator<std::pair<const char* const, ClassID>, kMemBaseObject>>
    IDsByName;

// One bit for each ordered pair of classes, rounded up to whole words: 236 * 236 is 55696 bits,
// which takes 871 words.
const size_t kDerivationWords = ((size_t)kClassIDCount * kClassIDCount + 63) / 64;
const size_t kRegisteredWords = ((size_t)kClassIDCount + 63) / 64;

// The keys of byName point at the name copies owned by the records in byID, so both maps have to
// live and die together.
struct RegistryTables
{
    RecordsByID byID;
    IDsByName byName;
    uint64_t registered[kRegisteredWords];
    uint64_t derivation[kDerivationWords];
    int classCount;
};

// Plain pointers, so that start-up and clean-up decide when the memory is taken and given back,
// not the order of static construction and destruction.
RegistryTables* s_Tables = nullptr;
dynamic_array<ClassRegistrationEntry>* s_RegistrationList = nullptr;

// Bit 70 is found in word 1 (70 >> 6) at position 6 (70 & 63). The caller keeps the index within
// the array.
bool TestBit(const uint64_t* bits, size_t bit)
{
    return (bits[bit >> 6] >> (bit & 63)) & 1;
}

void SetBit(uint64_t* bits, size_t bit, bool value)
{
    if (value)
        bits[bit >> 6] |= uint64_t(1) << (bit & 63);
    else
        bits[bit >> 6] &= ~(uint64_t(1) << (bit & 63));
}

// The hooks are copied into the list at this moment, so an implementation added after its class
// was queued gets no hook calls. Factory and size are looked up later, in RegisterClassFromTable.
void QueueTableClass(ClassID classID)
{
    const ClassImplementation* implementation = FindClassImplementation(classID);
    QueueClassRegistration(classID, kRegisterFunctions.function[classID],
                           implementation != nullptr ? implementation->initialize : nullptr,
                           implementation != nullptr ? implementation->initializeGraphics : nullptr,
                           implementation != nullptr ? implementation->cleanup : nullptr);
}

void QueueModule(ClassModule module)
{
    for (const ClassTableEntry& entry : kClassTable)
        if (entry.module == module)
            QueueTableClass(entry.classID);
}

template <class Hook>
void RunPass(Hook hook)
{
    if (s_RegistrationList == nullptr)
        return;
    // Goes by index and reads the size anew each time, because a hook that queues a class may
    // resize the list and move its entries.
    for (size_t i = 0; i < s_RegistrationList->size(); ++i)
    {
        ClassHook function = (*s_RegistrationList)[i].*hook;
        if (function != nullptr)
            function();
    }
}
}

namespace ClassRegistryDetail
{
// Points into s_Tables: set once RunClassRegistrations has filled the bits, and null again before
// the tables are freed.
const uint64_t* s_DerivationBits = nullptr;
}

// ---- Implementations ----------------------------------------------------------------------------

bool AddClassImplementation(ClassID classID, const ClassImplementation& implementation)
{
    // Rests only on tables built at compile time, so it works during static initialisation. Adding
    // the same class twice keeps the later implementation.
    if (FindTableEntry(classID) == nullptr)
        return false;
    s_Implementations.entries[classID] = implementation;
    s_Implementations.present[classID] = true;
    return true;
}

const ClassImplementation* FindClassImplementation(ClassID classID)
{
    // The flag is needed because an entry that was never filled is all zeros and would otherwise
    // look like an implementation with null functions.
    if ((uint32_t)classID >= (uint32_t)kClassIDCount || !s_Implementations.present[classID])
        return nullptr;
    return &s_Implementations.entries[classID];
}

// The factory of abstract classes: it answers null without an error message, unlike the
// placeholder.
Object* ProduceNothing(MemoryLabel, ObjectCreationMode)
{
    return nullptr;
}

// ---- Tables -----------------------------------------------------------------------------------------

void CreateClassRegistryTables()
{
    if (s_Tables != nullptr)
        return;
    void* memory = MallocWithLabel(sizeof(RegistryTables), 16, kMemBaseObject, kAllocateOptionNone, "", __LINE__);
    // Constructed in place in labelled memory, so DestroyClassRegistryTables has to call the
    // destructor itself before freeing.
    s_Tables = new (memory) RegistryTables();
    std::memset(s_Tables->registered, 0, sizeof(s_Tables->registered));
    std::memset(s_Tables->derivation, 0, sizeof(s_Tables->derivation));
    s_Tables->classCount = 0;
}

void DestroyClassRegistryTables()
{
    if (s_Tables == nullptr)
        return;
    ClassRegistryDetail::s_DerivationBits = nullptr;
    // The records do not free their names, so this must happen while byID can still be walked.
    // byName is left with pointers to freed names, which does no harm: destroying a map compares
    // no keys.
    for (auto& [classID, record] : s_Tables->byID)
        FreeWithLabel(const_cast<char*>(record.name), kMemBaseObject);
    s_Tables->~RegistryTables();
    FreeWithLabel(s_Tables, kMemBaseObject);
    s_Tables = nullptr;
}

// ---- Queueing and registration --------------------------------------------------------------------

void QueueClassRegistration(ClassID classID, RegisterClassFunction registerClass, ClassHook initialize,
                            ClassHook initializeGraphics, ClassHook cleanup)
{
    if (classID < 0)
        return;
    if (s_RegistrationList == nullptr)
    {
        void* memory = MallocWithLabel(sizeof(dynamic_array<ClassRegistrationEntry>), 16, kMemBaseObject,
                                       kAllocateOptionNone, "", __LINE__);
        s_RegistrationList = new (memory) dynamic_array<ClassRegistrationEntry>(kMemBaseObject);
    }
    // The identifier is the index, so the list grows to reach it: queueing class 20 into an empty
    // list makes 21 entries. The passes skip the null functions of the gaps.
    if ((size_t)classID >= s_RegistrationList->size())
        s_RegistrationList->resize_initialized((size_t)classID + 1, ClassRegistrationEntry{});
    ClassRegistrationEntry& entry = (*s_RegistrationList)[(size_t)classID];
    // A slot counts as taken as soon as one of its four functions is set, so an entry with only a
    // cleanup hook also blocks a second registration.
    if (entry.registerClass != nullptr || entry.initialize != nullptr || entry.initializeGraphics != nullptr ||
        entry.cleanup != nullptr)
    {
        ReportLogMessage(FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID).c_str(),
                         0, "", __LINE__, kLogModeFatalError, 0, 0);
    }
    entry = ClassRegistrationEntry{registerClass, initialize, initializeGraphics, cleanup};
}

void RegisterAllClasses()
{
    QueueModule(kModuleCore);
    RegisterModuleClasses();
}

void QueueNavigationClasses()
{
    // The navigation module's own order: the layers, the mesh asset, the agent, the scene's
    // settings (whose hooks make the navigation manager), the links and the obstacle.
    for (ClassID classID : kNavigationModuleClasses)
        QueueTableClass(classID);
}

void QueueAnimationClasses()
{
    // The animation module's own order: the legacy component first, then the clip, the
    // controllers, the animator, the avatar, the motion base and the override controller.
    for (ClassID classID : {kClassAnimation, kClassAnimationClip, kClassRuntimeAnimatorController,
                            kClassAnimatorController, kClassAnimator, kClassAvatar, kClassMotion,
                            kClassAnimatorOverrideController})
        QueueTableClass(classID);
}

// This module has no order of its own; its classes are queued as they come in the class table.
void QueuePhysicsClasses()
{
    QueueModule(kModulePhysics);
}

void QueueTerrainClasses()
{
    QueueModule(kModuleTerrain);
}

void QueuePhysics2DClasses()
{
    QueueModule(kModulePhysics2D);
}

void QueueAudioClasses()
{
    // The audio module's own order: the manager, the listener, the source, the clip, their base,
    // the filters and the reverb zone, the filters' base, and the webcam texture.
    for (ClassID classID :
         {kClassAudioManager, kClassAudioListener, kClassAudioSource, kClassAudioClip, kClassAudioBehaviour,
          kClassAudioReverbFilter, kClassAudioHighPassFilter, kClassAudioChorusFilter, kClassAudioReverbZone,
          kClassAudioEchoFilter, kClassAudioLowPassFilter, kClassAudioDistortionFilter, kClassAudioFilter,
          kClassWebCamTexture})
        QueueTableClass(classID);
}

void QueueUIClasses()
{
    // The canvas module's own order: the renderer, the group, the rect transform, and the canvas
    // last, whose hook makes the canvas manager.
    for (ClassID classID : {kClassCanvasRenderer, kClassCanvasGroup, kClassRectTransform, kClassCanvas})
        QueueTableClass(classID);
}

void RegisterClassRecord(ClassID classID, ClassID baseClassID, const char* name, int32_t size, ClassFactory factory,
                         bool isAbstract)
{
    // The first registration of an identifier wins and later ones are ignored.
    // RegisterClassFromTable relies on this when a class was already registered as the base of
    // another.
    if (s_Tables == nullptr || s_Tables->byID.count(classID) != 0)
        return;
    size_t length = std::strlen(name);
    // The record gets its own copy, terminator included, so the caller's string may go away;
    // DestroyClassRegistryTables frees it.
    char* copy = static_cast<char*>(MallocWithLabel(length + 1, 16, kMemBaseObject, kAllocateOptionNone, "", __LINE__));
    std::memcpy(copy, name, length + 1);
    ClassRegistryRecord& record = s_Tables->byID[classID];
    // The base must already be registered, otherwise this is null and the chain ends here. The
    // pointer stays good as more classes arrive, because a map does not move its elements.
    record.base = FindClassRecord(baseClassID);
    record.factory = factory;
    record.classID = classID;
    record.name = copy;
    record.size = size;
    record.isAbstract = isAbstract;
    // The key has to be the record's copy, not the name passed in, whose lifetime is the caller's
    // business.
    s_Tables->byName[record.name] = classID;
}

void RegisterClassFromTable(ClassID classID)
{
    const ClassTableEntry* entry = FindTableEntry(classID);
    if (entry == nullptr)
        return;
    // Registration runs in identifier order, but a base may have a higher number than its derived
    // class. The recursion climbs until it meets a registered base or a class without one, then
    // registers from the top down.
    if (entry->baseClassID != kNoClassID && FindClassRecord(entry->baseClassID) == nullptr)
        RegisterClassFromTable(entry->baseClassID);

    const ClassImplementation* implementation = FindClassImplementation(classID);
    // The order of the tests matters. Object gets no factory at all, and an abstract class gets
    // the silent one even if an implementation was added for it. Of the concrete classes, only
    // those without an implementation get the placeholder with its error.
    ClassFactory factory;
    if (classID == kClassObject)
        factory = nullptr;
    else if (entry->isAbstract)
        factory = &ProduceNothing;
    else if (implementation != nullptr)
        factory = implementation->factory;
    else
        factory = kPlaceholderFactories.factory[classID];
    int32_t size = implementation != nullptr ? implementation->size : 0;
    RegisterClassRecord(classID, entry->baseClassID, entry->name, size, factory, entry->isAbstract);
}

void RunClassRegistrations()
{
    if (s_Tables == nullptr)
        return;
    if (s_RegistrationList != nullptr)
        for (size_t i = 0; i < s_RegistrationList->size(); ++i)
            if (RegisterClassFunction registerClass = (*s_RegistrationList)[i].registerClass)
                registerClass();

    // The size of the identifier range, not the number of registered classes. IsClassRegistered
    // uses it as its bound, so until this line it answers false for everything.
    s_Tables->classCount = kClassIDCount;
    // A class derives from each class on its chain of bases: the table is filled by walking
    // every chain once (a look-up for each pair ran at every process start).
    const ClassRegistryRecord* records[kClassIDCount];
    // Looks each record up once; the walks below then need only this array and the base pointers.
    for (ClassID c = 0; c < kClassIDCount; ++c)
    {
        records[c] = FindClassRecord(c);
        SetBit(s_Tables->registered, (size_t)c, records[c] != nullptr);
    }
    for (ClassID c = 0; c < kClassIDCount; ++c)
    {
        if (records[c] == nullptr)
            continue;
        // Each class owns a row of 236 bits, one for each possible base. For class 5 the row
        // starts at bit 1180, and a base with identifier 2 is bit 1182.
        const size_t row = (size_t)c * kClassIDCount;
        // The row is cleared first, so running the registrations again leaves no bits from the
        // previous run.
        for (ClassID b = 0; b < kClassIDCount; ++b)
            SetBit(s_Tables->derivation, row + (size_t)b, false);
        // The walk starts at the class itself, so each registered class counts as derived from
        // itself.
        for (const ClassRegistryRecord* walk = records[c]; walk != nullptr; walk = walk->base)
            if (walk->classID >= 0 && walk->classID < kClassIDCount && records[walk->classID] == walk)
                SetBit(s_Tables->derivation, row + (size_t)walk->classID, true);
    }
    // Published last, so that whoever reads through the pointer finds finished rows.
    ClassRegistryDetail::s_DerivationBits = s_Tables->derivation;
}

void RunClassInitHooks()
{
    RunPass(&ClassRegistrationEntry::initialize);
}

void RunClassGraphicsInitHooks()
{
    RunPass(&ClassRegistrationEntry::initializeGraphics);
}

// The last of the passes: it destroys the list, after which the other passes do nothing until
// classes are queued again.
void RunClassCleanupHooks()
{
    RunPass(&ClassRegistrationEntry::cleanup);
    if (s_RegistrationList != nullptr)
    {
        s_RegistrationList->~dynamic_array<ClassRegistrationEntry>();
        FreeWithLabel(s_RegistrationList, kMemBaseObject);
        s_RegistrationList = nullptr;
    }
}

// ---- Queries ---------------------------------------------------------------------------------------

const ClassRegistryRecord* FindClassRecord(ClassID classID)
{
    if (s_Tables == nullptr)
        return nullptr;
    RecordsByID::const_iterator found = s_Tables->byID.find(classID);
    // The address of an element inside the map, valid until the tables are destroyed; callers must
    // not keep it longer.
    return found != s_Tables->byID.end() ? &found->second : nullptr;
}

const char* ClassIDToClassName(ClassID classID)
{
    const ClassRegistryRecord* record = FindClassRecord(classID);
    // An unknown class gives an empty string and not null, so the result can be printed or
    // compared directly.
    return record != nullptr ? record->name : "";
}

ClassID ClassCStringToClassID(const char* name)
{
    if (s_Tables == nullptr || name == nullptr)
        return kNoClassID;
    IDsByName::const_iterator found = s_Tables->byName.find(name);
    return found != s_Tables->byName.end() ? found->second : kNoClassID;
}

ClassID ClassNameToClassID(std::string_view name)
{
    // Names are short: a zero-terminated copy on the stack.
    char buffer[256];
    // One byte is kept for the terminator: a name of 255 characters fits, one of 256 is answered
    // as unknown.
    if (name.size() >= sizeof(buffer))
        return kNoClassID;
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = 0;
    return ClassCStringToClassID(buffer);
}

// Answers 0, the identifier of Object, for an unknown class and for Object itself as well, so a
// loop that climbs the bases has to stop at 0.
ClassID GetBaseClassID(ClassID classID)
{
    const ClassRegistryRecord* record = FindClassRecord(classID);
    return record != nullptr && record->base != nullptr ? record->base->classID : 0;
}

// A negative identifier becomes a huge unsigned number and fails the bound before the bit table is
// read.
bool IsClassRegistered(ClassID classID)
{
    return s_Tables != nullptr && (uint32_t)classID < (uint32_t)s_Tables->classCount &&
           TestBit(s_Tables->registered, (size_t)classID);
}

int GetRegisteredClassCount()
{
    return s_Tables != nullptr ? (int)s_Tables->byID.size() : 0;
}

// Appends without clearing what result already holds. The new entries come in identifier order
// because byID is sorted by it.
void FindAllDerivedClasses(ClassID baseClassID, dynamic_array<ClassID>& result, bool onlyConcrete)
{
    if (s_Tables == nullptr)
        return;
    for (const auto& [classID, record] : s_Tables->byID)
        if (IsDerivedFrom(classID, baseClassID) && !(onlyConcrete && record.isAbstract))
            result.push_back(classID);
}

namespace
{
// These two overloads let the one comparison in CollectObjectsOfClass sort both identifiers and
// object pointers.
InstanceID InstanceIDOf(InstanceID identifier)
{
    return identifier;
}
InstanceID InstanceIDOf(const Object* object)
{
    return object->GetInstanceID();
}

// Appends what pick makes of every live object derived from the class, in identifier order
// when asked; answers how many there are.
template <class T, class Pick>
int CollectObjectsOfClass(ClassID classID, dynamic_array<T>* result, bool sort, Pick pick)
{
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return 0;
    // Remembers where the new entries begin, so that the sort leaves alone what the caller had in
    // the array.
    size_t first = result != nullptr ? result->size() : 0;
    int count = 0;
    for (const auto& entry : *map)
        if (IsDerivedFrom(entry.second->GetCachedClassID(), classID))
        {
            ++count;
            // A null result turns the call into a pure count.
            if (result != nullptr)
                result->push_back(pick(entry));
        }
    // begin() is asked for only now, as appending may have moved the array's storage.
    if (result != nullptr && sort && count > 0)
        std::sort(result->begin() + first, result->end(),
                  [&](const T& a, const T& b) { return InstanceIDOf(a) < InstanceIDOf(b); });
    return count;
}
} // namespace

int FindInstanceIDsOfClass(ClassID classID, dynamic_array<InstanceID>* result, bool sort)
{
    return CollectObjectsOfClass(classID, result, sort, [](const auto& entry) { return entry.first; });
}

int FindObjectsOfClass(ClassID classID, dynamic_array<Object*>* result, bool sort)
{
    return CollectObjectsOfClass(classID, result, sort, [](const auto& entry) { return entry.second; });
}

Object* CreateObjectOfClass(ClassID classID, InstanceID identifier, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRegistryRecord* record = FindClassRecord(classID);
    // Object has a record but no factory, so it ends here just like an unknown class.
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    // Null also comes from abstract classes and from placeholders, so callers have to test the
    // result even for a registered class.
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;
    // The factory is not given the identifier; the object receives it here, before any caller sees
    // the object.
    Object::AssignInstanceIDForCreation(object, identifier, mode);
    return object;
}
