// The Tree component: the wind at the tree reaches its mesh renderer as "_Wind", in the tree's
// own space, each time the renderer is about to be drawn; without a mesh renderer nothing is set.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/WindZone.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/Tree.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"

namespace treetests
{

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << i;
}
} // namespace treetests

class TreeComponentTest : public TerrainTest
{
protected:
    Ormel::GameObject* MakeTree(const char* renderer)
    {
        Ormel::GameObject* tree = MakeGameObject("Tree");
        if (renderer != nullptr)
            CreateAndAddComponent(*tree, renderer == std::string("MeshRenderer") ? kClassMeshRenderer : kClassSkinnedMeshRenderer,
                                  nullptr);
        CreateAndAddComponent(*tree, kClassTree, nullptr);
        return tree;
    }
    // What the renderer does before it is drawn.
    static void WillRender(Ormel::GameObject& tree)
    {
        MessageData data;
        tree.SendMessageAny(kWillRenderObject, data);
    }
    static std::vector<float> Wind(Ormel::GameObject& tree)
    {
        const PropertyBlock* block = tree.QueryComponent<MeshRenderer>()->GetCustomProperties();
        if (block == nullptr)
            return {};
        EXPECT_EQ(block->GetRecords().size(), 1u) << "the block holds the wind alone";
        const float* wind = block->GetVector(FastPropertyName("_Wind").index);
        return wind != nullptr ? std::vector<float>(wind, wind + 4) : std::vector<float>();
    }
    WindZone* MakeZone(const Quaternionf& rotation)
    {
        Ormel::GameObject* gameObject = MakeGameObject("Wind");
        auto* zone = static_cast<WindZone*>(CreateAndAddComponent(*gameObject, kClassWindZone, nullptr));
        zone->SetWindPulseMagnitude(0.0f);
        zone->SetWindMain(3.0f);
        zone->SetWindTurbulence(0.5f);
        gameObject->GetTransform()->SetWorldRotation(rotation);
        return zone;
    }
};

TEST_F(TreeComponentTest, WithoutAMeshRendererNothingIsSet)
{
    Ormel::GameObject* skinned = MakeTree("SkinnedMeshRenderer");
    Ormel::GameObject* bare = MakeTree(nullptr);
    EXPECT_EQ(skinned->QueryComponent<Tree>()->GetSupportedMessages(), 16u);
    WillRender(*skinned);
    WillRender(*bare);
    EXPECT_EQ(skinned->QueryComponent<SkinnedMeshRenderer>()->GetCustomProperties(), nullptr);
}

TEST_F(TreeComponentTest, WithoutWindZonesTheWindIsZero)
{
    ASSERT_TRUE(GetWindZoneManager().GetZones().IsEmpty());
    Ormel::GameObject* tree = MakeTree("MeshRenderer");
    WillRender(*tree);
    EXPECT_EQ(Wind(*tree), std::vector<float>(4, 0.0f));
    // Again: the block is emptied first, so it keeps one value.
    WillRender(*tree);
    EXPECT_EQ(Wind(*tree), std::vector<float>(4, 0.0f));
}

TEST_F(TreeComponentTest, TheWindArrivesInTheTreesOwnSpace)
{
    // Blowing along world x.
    MakeZone(FromToQuaternion(Vector3f(0, 0, 1), Vector3f(1, 0, 0)));
    Ormel::GameObject* tree = MakeTree("MeshRenderer");
    WillRender(*tree);
    treetests::ExpectNear(Wind(*tree), {3.0f, 0.0f, 0.0f, 0.5f});
    const uint32_t hash = tree->QueryComponent<MeshRenderer>()->GetCustomPropertiesHash();
    EXPECT_NE(hash, 0u);
    // A tree facing along x has the wind on its own forward axis.
    tree->GetTransform()->SetWorldRotation(FromToQuaternion(Vector3f(0, 0, 1), Vector3f(1, 0, 0)));
    WillRender(*tree);
    treetests::ExpectNear(Wind(*tree), {0.0f, 0.0f, 3.0f, 0.5f});
    EXPECT_NE(tree->QueryComponent<MeshRenderer>()->GetCustomPropertiesHash(), hash) << "the hash follows the values";
}
