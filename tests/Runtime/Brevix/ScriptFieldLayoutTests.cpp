// Which script fields are stored, in what order, how deep, and the nodes that describe them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Brevix/ScriptingRuntime.h"
#include "tests/Runtime/Brevix/ScriptFieldTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace fieldtest
{
namespace
{
// Collects the names of the direct children in tree order, so comparing the result with a list
// checks order as well as presence. Deeper nodes are left out; a test that wants them passes the
// nested node.
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.emplace_back(child.m_Name.c_str());
    return names;
}

// Resolves a dotted path such as "text.Array.data" below the node. On a miss it records a failure
// with the path and returns a shared empty node, so the rest of the test runs on without a null
// dereference. A found node belongs to the tree, which must outlive the reference.
const TypeTree& Child(const TypeTree& node, const char* path)
{
    const TypeTree* found = TypeTreeFindFieldByPath(node, path);
    static const TypeTree missing;
    EXPECT_NE(found, nullptr) << path;
    return found != nullptr ? *found : missing;
}

// A key selects which of a class's command lists is wanted. The tests compare the type-tree list
// and the remap list of the same classes.
const TransferKindKey kTypeTreeKey{kScriptTransferTypeTree, 0};
const TransferKindKey kRemapKey{kScriptTransferRemap, 1};
} // namespace

TEST(ScriptFieldRules, BaseFieldsComeFirstThenTheDeclaredFieldsThatPassTheRules)
{
    TypeTree tree;
    BuildFieldTree(NewObject<FieldRules>(), tree);
    // Out: a private field without SerializeField, int64, uint32, int16 and char fields, an
    // int64 array, read-only, not-serialized, static and constant fields, a name with a '.',
    // a delegate, a two-dimensional array. In: lists of uint16 and int64, and a field of its own engine-object class.
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"baseValue", "publicInt", "publicFloats", "markedPrivate",
                                                           "ushortList", "longList", "self"}));
    // A list's node wraps an "Array" node whose "data" child describes one element, so the element
    // type is found two levels further down.
    EXPECT_EQ(Child(tree, "ushortList").m_Type, "vector");
    EXPECT_EQ(Child(tree, "ushortList.Array.data").m_Type, "UInt16");
    EXPECT_EQ(Child(tree, "longList.Array.data").m_Type, "SInt64");
}

TEST(ScriptFieldRules, SerializePrivateVariablesReachesOnlyItsOwnClassesFields)
{
    TypeTree tree;
    BuildFieldTree(NewObject<PrivateDerived>(), tree);
    // ownPrivate has no SerializeField and gets in through the attribute on PrivateDerived.
    // basePrivate is declared by a class without that attribute, so it stays out although the
    // object inherits it.
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"ownPrivate"}));
}

TEST(ScriptFieldRules, NineNestedLevelsStoreClassFieldsDownToDepthSevenAndReportOncePerCache)
{
    LogRecorder log;
    // The slot starts empty and is filled by the first transfer that uses it. Passing the same
    // slot again below is what lets the test tell a reused cache from a second build.
    ScriptFieldLayoutSlot slot{nullptr};
    TypeTree tree;
    BuildFieldTree(NewObject<DeepRoot>(), tree, &slot);

    // Level8 is described at depth 8: its number is stored, its class and array fields are not.
    const std::string eight = "child.child.child.child.child.child.child.child";
    // DeepRoot's own "child" is Level1 at depth 1, so eight "child" steps end at Level8 and seven
    // at Level7, the last level that still keeps its class and array fields.
    EXPECT_EQ(Child(tree, (eight + ".value").c_str()).m_Type, "int");
    EXPECT_EQ(ChildNames(Child(tree, eight.c_str())), (std::vector<std::string>{"value"}));
    EXPECT_EQ(ChildNames(Child(tree, "child.child.child.child.child.child.child")),
              (std::vector<std::string>{"value", "child", "values"}));

    EXPECT_EQ(log.CountContaining("Serialization depth limit exceeded at 'FieldTests::Level8'. There may be an "
                                  "object composition cycle in one or more of your serialized classes."),
              1)
        << log.Texts();
    // All four lists came from that one build; later transfers report nothing.
    EXPECT_NE(GetScriptFieldCommands(slot, DeepRoot::StaticClass(), kRemapKey), nullptr);
    // This counts every recorded message, not just the depth report, so a rebuild for the remap
    // key would raise it to 2.
    EXPECT_EQ(log.Count(), 1u);
    FreeScriptFieldLayoutCache(slot.load());
}

TEST(ScriptFieldRules, EnumsOfByteAndInt32BaseAreStoredOthersReported)
{
    LogRecorder log;
    TypeTree tree;
    BuildFieldTree(NewObject<Moods>(), tree);
    // "wide" is dropped for its int16 base, yet "after" is still listed: a refused field does not
    // end the walk over the class.
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"small", "after"}));
    EXPECT_EQ(Child(tree, "small").m_Type, "UInt8");
    EXPECT_NE(Child(tree, "small").m_MetaFlag & kAlignBytesFlag, 0u);
    EXPECT_EQ(log.CountContaining("Unsupported enum type 'FieldTests.ShortMood' used for field 'wide' in class 'Moods'"),
              1)
        << log.Texts();
}

TEST(ScriptFieldRules, RemapListHoldsOnlyFieldsThatCanMeetReferences)
{
    ScriptFieldLayoutSlot slot{nullptr};
    // The list is requested by class and key alone; no Everything object is created here.
    const ScriptFieldCommandList* list = GetScriptFieldCommands(slot, Everything::StaticClass(), kRemapKey);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (const ScriptFieldCommand& command : list->commands)
        names.emplace_back(command.name);
    // The nested Item holds no reference and no callback; curves, gradients and offsets
    // hold none either.
    EXPECT_EQ(names, (std::vector<std::string>{"target", "asset", "assets", "style"}));
    FreeScriptFieldLayoutCache(slot.load());

    // Recorder's stored field is a plain integer, so its remap list holds nothing but the two
    // callback commands, with the one before serialization first.
    ScriptFieldLayoutSlot recorderSlot{nullptr};
    const ScriptFieldCommandList* callbacks = GetScriptFieldCommands(recorderSlot, Recorder::StaticClass(), kRemapKey);
    ASSERT_EQ(callbacks->Size(), 2u);
    EXPECT_TRUE(callbacks->commands[0].isBeforeSerialize);
    EXPECT_TRUE(callbacks->commands[1].isAfterDeserialize);
    FreeScriptFieldLayoutCache(recorderSlot.load());
}

TEST(ScriptFieldLayout, TwoThreadsBuildingOneClassEndWithOneCache)
{
    // Two threads can race for an empty slot just once, so each round starts with a new one.
    for (int round = 0; round < 8; ++round)
    {
        ScriptFieldLayoutSlot slot{nullptr};
        const ScriptFieldCommandList* seen[2] = {};
        std::atomic<int> ready{0};
        auto build = [&](int index) {
            // The thread is attached before it asks for script classes and detached before it
            // ends.
            AttachNativeThreadToScripts();
            ready.fetch_add(1);
            // Each thread spins until both have counted themselves in, so neither starts building
            // while the other is still attaching. This makes overlapping builds likely.
            while (ready.load() < 2)
            {
            }
            seen[index] = GetScriptFieldCommands(slot, Everything::StaticClass(), kTypeTreeKey);
            DetachNativeThreadFromScripts();
        };
        std::thread first(build, 0);
        std::thread second(build, 1);
        first.join();
        second.join();
        // Two null results would compare equal below, so null is ruled out first.
        ASSERT_NE(seen[0], nullptr);
        // The pointers themselves must match: a thread that lost the race has to return the list
        // of the cache that stayed in the slot, not the one it built.
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(FindScriptFieldCommands(*slot.load(), kTypeTreeKey), seen[0]);
        // Both threads are joined by now, so nothing still reads the list being freed.
        FreeScriptFieldLayoutCache(slot.load());
    }
}

TEST(ScriptFieldTypeTree, NodesFixTheStoredFormOfEachField)
{
    Everything* object = NewObject<Everything>();
    TypeTree tree;
    BuildFieldTree(object, tree);

    const TypeTree& flag = Child(tree, "flag");
    EXPECT_EQ(flag.m_Type, "UInt8");
    EXPECT_EQ(flag.m_ByteSize, 1);
    // The align bit is masked off here so that the remaining bits can be compared exactly; it is
    // checked separately below.
    EXPECT_EQ(flag.m_MetaFlag & ~kAlignBytesFlag, 0x900u);
    EXPECT_NE(flag.m_MetaFlag & kAlignBytesFlag, 0u);

    const TypeTree& text = Child(tree, "text");
    EXPECT_EQ(text.m_Type, "string");
    // For a string the align flag sits on the inner Array node and not on the string node.
    EXPECT_EQ(text.m_MetaFlag & kAlignBytesFlag, 0u);
    const TypeTree& textArray = Child(tree, "text.Array");
    EXPECT_EQ(textArray.m_IsArray, 1);
    // Masking with the same value requires both bits and ignores whatever else is set.
    EXPECT_EQ(textArray.m_MetaFlag & 0x801u, 0x801u);
    EXPECT_NE(textArray.m_MetaFlag & kAlignBytesFlag, 0u);
    EXPECT_EQ(textArray.m_Children.front().m_Name, "size");
    EXPECT_EQ(Child(tree, "text.Array.data").m_Type, "char");

    // A reference to a script-visible class has a '$' before the class name, while the font inside
    // the style below is described as PPtr<Font> without it.
    EXPECT_EQ(Child(tree, "target").m_Type, "PPtr<$Enemy>");
    EXPECT_EQ(ChildNames(Child(tree, "target")), (std::vector<std::string>{"m_FileID", "m_PathID"}));
    EXPECT_EQ(Child(tree, "asset").m_Type, "PPtr<$TextAsset>");
    EXPECT_EQ(Child(tree, "assets.Array.data").m_Type, "PPtr<$TextAsset>");

    // A list of a serializable class is described once, by its class.
    EXPECT_EQ(Child(tree, "items").m_Type, "Item");
    EXPECT_EQ(Child(tree, "items.Array.data").m_Type, "Generic Brevix");
    // Item also declares "next", which has Item's own type and is therefore missing here.
    EXPECT_EQ(ChildNames(Child(tree, "items.Array.data")), (std::vector<std::string>{"count", "label"}));
    EXPECT_EQ(Child(tree, "span").m_Type, "Span");
    EXPECT_EQ(ChildNames(Child(tree, "span")), (std::vector<std::string>{"from", "to"}));
    // Building the tree constructs a nested object the field lacked.
    ASSERT_NE(object->item, nullptr);
    // The value 7 comes from Item's constructor, so the new object was really constructed and not
    // merely allocated with zeroed fields.
    EXPECT_EQ(object->item->count, 7);

    EXPECT_EQ(Child(tree, "area").m_Type, "Rectf");
    EXPECT_EQ(Child(tree, "area").m_Version, 2);
    EXPECT_EQ(Child(tree, "area").m_MetaFlag & kVectorLikeFlag, 0u);
    EXPECT_EQ(Child(tree, "position").m_Type, "Vector3f");
    EXPECT_EQ(Child(tree, "position").m_Version, 1);
    EXPECT_NE(Child(tree, "position").m_MetaFlag & kVectorLikeFlag, 0u);
    EXPECT_EQ(Child(tree, "matrix.e01").m_Type, "float");
    EXPECT_EQ(Child(tree, "bounds.m_Extent").m_Type, "Vector3f");
    EXPECT_EQ(Child(tree, "packed").m_Version, 2);
    EXPECT_EQ(Child(tree, "packed.rgba").m_Type, "unsigned int");
    EXPECT_EQ(Child(tree, "mask").m_Type, "BitField");
    EXPECT_EQ(Child(tree, "mask.m_Bits").m_MetaFlag & 0x400001u, 0x400001u);
    EXPECT_EQ(Child(tree, "curve").m_Type, "AnimationCurve");
    EXPECT_EQ(Child(tree, "curve").m_Version, 2);
    EXPECT_EQ(Child(tree, "gradient").m_Type, "GradientNEW");
    EXPECT_EQ(Child(tree, "style.m_Font").m_Type, "PPtr<Font>");
    EXPECT_EQ(Child(tree, "offsets.Array.data.m_Bottom").m_Type, "int");

    // Alignment: int arrays none, byte arrays inside and after, signed byte arrays after.
    auto aligned = [](const TypeTree& node) { return (node.m_MetaFlag & kAlignBytesFlag) != 0; };
    // The negated "or" requires both nodes to be without the flag.
    EXPECT_FALSE(aligned(Child(tree, "ints")) || aligned(Child(tree, "ints.Array")));
    EXPECT_TRUE(aligned(Child(tree, "bytes")) && aligned(Child(tree, "bytes.Array")));
    EXPECT_TRUE(aligned(Child(tree, "signedBytes")) && !aligned(Child(tree, "signedBytes.Array")));
    // The lookup is called directly because Child would record a failure for the miss that is
    // expected here.
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "unmarked"), nullptr);
}
} // namespace fieldtest
