/*
 * Checks the class table and what is answered from it: lookups by identifier and by name,
 * derivation, lists of derived classes, object creation and the search for live objects of a
 * class. The registry, the object map and the runtime identifier counter belong to the process and
 * not to one test, so tests that make objects compare against a count or identifier taken
 * beforehand and delete what they made. Tests that queue registrations or ask for objects that
 * cannot be made read the outcome from the console through a ConsoleCapture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

namespace
{
bool Contains(const dynamic_array<ClassID>& list, ClassID classID)
{
    return std::find(list.begin(), list.end(), classID) != list.end();
}

// An object whose class asks for a cache line, as renderers do; small, so that the allocator's
// own spacing of blocks does not line it up by chance.
class alignas(64) LineAlignedObject : public EditorExtension
{
    // The declaration names EditorExtension as the class itself, not only as the base, so this
    // type adds no entry to the table. The test makes its objects through ProduceObject and not by
    // class identifier.
    ORMEL_DECLARE_OBJECT(EditorExtension, EditorExtension)
public:
    LineAlignedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
};
}

TEST(ClassRegistry, TheFactoryGivesAClassTheAlignmentItAsksFor)
{
    std::vector<Object*> objects;
    // All sixteen objects stay alive until the loop is done, so each has an address of its own. A
    // single object could sit on a multiple of 64 by luck.
    for (int i = 0; i < 16; ++i)
    {
        Object* object = ProduceObject<LineAlignedObject>(kMemBaseObject, kCreateObjectDefault);
        ASSERT_NE(object, nullptr);
        // Address 0x1040 leaves 0 and passes; 0x1050, which would do for 16-byte alignment, leaves
        // 16 and fails.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 64, 0u);
        objects.push_back(object);
    }
    for (Object* object : objects)
    {
        // The destructor has to run while the memory is still there. The memory then goes back
        // under the label it was taken with.
        object->~Object();
        DeleteWithLabel(object, kMemBaseObject);
    }
}

TEST(ClassRegistry, AllClassesOfTheSystemAreRegisteredFromTheTable)
{
    EXPECT_EQ(GetRegisteredClassCount(), 158);
    int registered = 0;
    // Asking for each identifier in turn checks the registry's own count against its entries: each
    // true adds 1 to the sum.
    for (ClassID classID = 0; classID < kClassIDCount; ++classID)
        registered += IsClassRegistered(classID);
    EXPECT_EQ(registered, 158);
    // 7 is a gap between used identifiers, 236 comes right after WheelJoint2D, and a negative
    // value has to be answered as well.
    EXPECT_FALSE(IsClassRegistered(7));
    EXPECT_FALSE(IsClassRegistered(236));
    EXPECT_FALSE(IsClassRegistered(-1));

    struct Case
    {
        ClassID classID;
        const char* name;
        // A base of 0 does not single out the root: GetBaseClassID gives 0 for Object itself as
        // well as for GameManager, which derives from it. Only the record's null base pointer,
        // checked after the loop, marks the root.
        ClassID base;
        bool isAbstract;
    };
    const Case cases[] = {
        {0, "Object", 0, true},
        {1, "GameObject", 18, false},
        {3, "LevelGameManager", 9, true},
        {9, "GameManager", 0, true},
        {18, "EditorExtension", 0, false},
        {114, "BrevixBehaviour", 8, false},
        {130, "NamedObject", 18, true},
        {185, "ProceduralMaterial", 21, false},
        {224, "RectTransform", 4, false},
        {229, "AnchoredJoint2D", 230, true},
        {235, "WheelJoint2D", 229, false},
    };
    for (const Case& c : cases)
    {
        const ClassRegistryRecord* record = FindClassRecord(c.classID);
        // Stops the test here, because the next lines read through the record.
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_STREQ(record->name, c.name);
        EXPECT_STREQ(ClassIDToClassName(c.classID), c.name);
        EXPECT_EQ(ClassCStringToClassID(c.name), c.classID);
        EXPECT_EQ(GetBaseClassID(c.classID), c.base) << c.name;
        EXPECT_EQ(record->isAbstract, c.isAbstract) << c.name;
    }
    EXPECT_EQ(FindClassRecord(0)->base, nullptr);
    EXPECT_EQ(FindClassRecord(0)->factory, nullptr) << "Object has no factory";
    EXPECT_EQ(FindClassRecord(18)->size, (int32_t)sizeof(EditorExtension));
}

TEST(ClassRegistry, NameLookupsAreExact)
{
    EXPECT_EQ(ClassCStringToClassID("GameObject"), 1);
    EXPECT_EQ(ClassNameToClassID(std::string("GameObject")), 1);
    // The whole name has to match, case included, so neither a different case nor a prefix finds
    // GameObject. Failure is -1 because 0 is a valid answer, the identifier of Object.
    EXPECT_EQ(ClassCStringToClassID("gameobject"), -1);
    EXPECT_EQ(ClassCStringToClassID(""), -1);
    EXPECT_EQ(ClassCStringToClassID("GameObjec"), -1);
    // An unregistered identifier yields an empty string and not null, so the result can be
    // compared as text straight away.
    EXPECT_STREQ(ClassIDToClassName(7), "");
    EXPECT_STREQ(ClassIDToClassName(235), "WheelJoint2D");
    // An unregistered class gets the same 0 as a class directly below Object. A caller that must
    // tell them apart has to ask IsClassRegistered first.
    EXPECT_EQ(GetBaseClassID(7), 0);
}

TEST(ClassRegistry, DerivationIsOneBitPerPair)
{
    struct Case
    {
        ClassID c;
        ClassID b;
        bool derives;
    };
    // The pair is ordered, derived class first: 235 reaches 230 by way of 229, and 224 reaches 2
    // although its direct base is 4, while 4 from 224 is false. {7, 0} is false even though
    // GetBaseClassID(7) gives 0, and identifiers outside the table on either side answer false
    // too.
    const Case cases[] = {
        {1, 18, true}, {1, 0, true}, {18, 1, false}, {4, 4, true}, {224, 2, true}, {224, 4, true},
        {4, 224, false}, {235, 230, true}, {235, 8, true}, {185, 130, true}, {1, 7, false}, {7, 0, false},
        {-1, 0, false}, {0, -1, false}, {236, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDerivedFrom(c.c, c.b), c.derives) << c.c << " from " << c.b;

    // Every registered class derives from Object and from itself.
    for (ClassID classID = 0; classID < kClassIDCount; ++classID)
        if (IsClassRegistered(classID))
        {
            EXPECT_TRUE(IsDerivedFrom(classID, 0)) << classID;
            EXPECT_TRUE(IsDerivedFrom(classID, classID)) << classID;
        }
}

TEST(ClassRegistry, DerivedClassesOfBehaviourLeaveOutTheAbstractOnes)
{
    dynamic_array<ClassID> concrete;
    FindAllDerivedClasses(kClassBehaviour, concrete, true);
    for (ClassID abstractClass : {8, 53, 69, 133, 180, 181, 183, 230, 229})
        EXPECT_FALSE(Contains(concrete, abstractClass)) << abstractClass;
    EXPECT_TRUE(Contains(concrete, 114));
    EXPECT_TRUE(Contains(concrete, 20));
    // The result comes in ascending order of identifier, not in order of the hierarchy.
    EXPECT_TRUE(std::is_sorted(concrete.begin(), concrete.end()));

    dynamic_array<ClassID> all;
    FindAllDerivedClasses(kClassBehaviour, all, false);
    // The class asked about is part of its own result. It is missing from the first list only
    // because it is abstract.
    EXPECT_TRUE(Contains(all, 8));
    EXPECT_TRUE(Contains(all, 229));
    // The nine abstract classes of the loop above make up the whole difference, so the first list
    // drops no concrete class.
    EXPECT_EQ(all.size(), concrete.size() + 9);
}

TEST(ClassRegistry, QueueingAnIdentifierTwiceIsReportedAndTheLaterFunctionsWin)
{
    ConsoleCapture console;
    // Static, so that the lambdas can reach it without a capture; with one they would not convert
    // to plain function pointers.
    static int calls = 0;
    QueueClassRegistration(2000, nullptr, [] { calls += 1; }, nullptr, nullptr);
    EXPECT_FALSE(console.Contains("already registered"));
    QueueClassRegistration(2000, nullptr, [] { calls += 10; }, nullptr, nullptr);
    EXPECT_TRUE(console.Contains("ClassID: 2000 is already registered. ClassID's have to be unique"));
    size_t first = console.GetText().find("already registered");
    EXPECT_EQ(console.GetText().find("already registered", first + 1), std::string::npos) << "reported once";

    // Set back so that only the run below counts.
    calls = 0;
    RunClassInitHooks();
    // The amounts tell the outcomes apart: 1 would mean the earlier function was kept, 11 that
    // both ran, and 10 that the later one replaced it.
    EXPECT_EQ(calls, 10);
    // The later functions win here too, so the nulls take this test's lambda out of any later run
    // of the hooks.
    QueueClassRegistration(2000, nullptr, nullptr, nullptr, nullptr);
}

TEST(ClassRegistry, TheCanvasAnimationAndAudioModulesQueueTheirClassesInTheirOwnOrder)
{
    // Queued a second time, each class is reported as it is queued.
    struct Case
    {
        void (*queue)();
        std::vector<int> order;
    };
    const Case cases[] = {
        // Renderer, group, rect transform, canvas.
        {QueueUIClasses, {222, 225, 224, 223}},
        // The legacy component, clip, controllers, animator, avatar, motion, override controller.
        {QueueAnimationClasses, {111, 74, 93, 91, 95, 90, 207, 221}},
        // Manager, listener, source, clip, their base, the filters with the reverb zone among
        // them, the filters' base, the webcam texture.
        {QueueAudioClasses, {11, 81, 82, 83, 180, 164, 165, 166, 167, 168, 169, 170, 181, 158}},
    };
    for (const Case& c : cases)
    {
        // A new capture starts with empty text, so the positions found below belong to this module
        // alone.
        ConsoleCapture console;
        c.queue();
        const std::string text = console.GetText();
        std::vector<size_t> reported;
        for (int classID : c.order)
        {
            // The words after the number are needed: "ClassID: 11" alone would also be found
            // inside "ClassID: 111".
            reported.push_back(text.find("ClassID: " + std::to_string(classID) + " is already registered"));
            ASSERT_NE(reported.back(), std::string::npos) << classID;
        }
        // Positions in the text stand for time. If they rise along the expected list, the module
        // queued its classes in that order.
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end())) << text;
    }
}

TEST(ClassRegistry, ClassesWhoseCodeIsMissingMakeNoObjectAndSaySo)
{
    Object* probe = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    // Runtime identifiers go down by 2 for each object, so this one is the mark for the next. With
    // a probe at -12, the object made at the end must get -14; a failed creation that took an
    // identifier would push it to -16 or lower.
    InstanceID before = probe->GetInstanceID();
    DeleteObject(probe);

    ConsoleCapture console;
    EXPECT_EQ(CreateObjectOfClass(kClassGameManager, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectOfClass(kClassObject, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    // Has to be checked before the next creation, which does write to the console.
    EXPECT_EQ(console.GetText(), "") << "abstract and unknown classes are the caller's to report";

    // Unlike the three classes above, this one is registered and not abstract, so its failure is
    // reported by the creation itself.
    EXPECT_EQ(CreateObjectOfClass(kClassWheelJoint2D, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_TRUE(console.Contains("Cannot create an object of class 235 \"WheelJoint2D\""));

    Object* after = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(after->GetInstanceID(), before - 2) << "no identifier was used up meanwhile";
    EXPECT_EQ(FindObjectByInstanceID(after->GetInstanceID()), after);
    DeleteObject(after);
}

TEST(ClassRegistry, ObjectsOfAClassAreFoundInTheMap)
{
    // Objects left alive by earlier tests are counted first. A null list asks for the count alone.
    int already = FindObjectsOfClass(kClassEditorExtension, nullptr, false);
    Object* runtimeA = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    Object* fromFile = CreateObjectOfClass(kClassEditorExtension, 4000, kMemBaseObject, kCreateObjectDefault);
    Object* runtimeB = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);

    EXPECT_EQ(FindObjectsOfClass(kClassEditorExtension, nullptr, false), already + 3);
    // Derived classes are included, so asking for Object finds the same three new objects.
    EXPECT_EQ(FindObjectsOfClass(kClassObject, nullptr, false), already + 3);
    EXPECT_EQ(FindObjectsOfClass(kClassGameObject, nullptr, false), 0);

    dynamic_array<Object*> objects;
    EXPECT_EQ(FindObjectsOfClass(kClassEditorExtension, &objects, true), already + 3);
    // Strictly less, so an object listed twice would fail as well as a wrong order.
    for (size_t i = 1; i < objects.size(); ++i)
        EXPECT_LT(objects[i - 1]->GetInstanceID(), objects[i]->GetInstanceID());
    // Runtime identifiers are negative, so the object created with 4000 sorts behind them.
    EXPECT_EQ(objects.back(), fromFile);

    dynamic_array<InstanceID> identifiers;
    identifiers.push_back(7);
    EXPECT_EQ(FindInstanceIDsOfClass(kClassEditorExtension, &identifiers, true), already + 3);
    EXPECT_EQ(identifiers[0], 7) << "entries already in the list stay in front";
    // Only the appended part is sorted. With the 7 in front the list reads, for instance, 7, -16,
    // -14, 4000, which is not in order as a whole.
    EXPECT_TRUE(std::is_sorted(identifiers.begin() + 1, identifiers.end()));
    EXPECT_EQ(identifiers.back(), 4000);

    for (Object* object : {runtimeA, fromFile, runtimeB})
        DeleteObject(object);
}
