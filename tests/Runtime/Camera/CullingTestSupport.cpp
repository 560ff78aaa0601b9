/*
 * Builds small renderer scenes for culling tests and takes them down again. Every box points at
 * one shared mesh whose bounds have half-extents of 0.5, so it spans -0.5 to 0.5 around its
 * position. The scene must hold no nodes before a test and none after it, and both ends check
 * this, so a leak shows up in the test that caused it.
 */
#include "tests/Runtime/Camera/CullingTestSupport.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

void CullingScene::SetUp()
{
    CameraScene::SetUp();
    ASSERT_NE(GetRendererScenePtr(), nullptr);
    ASSERT_EQ(Scene().GetNodeCount(), 0) << "an earlier test left renderers in the scene";
    m_Mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    m_Mesh->Reset();
    m_Mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
}

void CullingScene::TearDown()
{
    // The base goes first because the boxes' mesh filters refer to m_Mesh; the node count is read
    // once both are gone.
    CameraScene::TearDown();
    DestroyObjectHighLevel(m_Mesh);
    EXPECT_EQ(Scene().GetNodeCount(), 0);
    Scene().GetIntermediateRenderers().Clear(0);
    Scene().UpdateVisibilityFlags();
}

MeshRenderer* CullingScene::MakeBox(const char* name, const Vector3f& position, int layer, bool withProbe)
{
    Ormel::GameObject* gameObject =
        withProbe ? CreateGameObjectWithComponents(name, "Transform", "MeshFilter", "MeshRenderer", "NetworkView", nullptr)
                  : CreateGameObjectWithComponents(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
    // Registered before anything else is done to it, so that the fixture knows of the object from
    // the start.
    Track(gameObject);
    gameObject->SetLayer(layer);
    gameObject->GetTransform()->SetWorldPosition(position);
    gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(m_Mesh->GetInstanceID());
    // A new renderer joins the scene at the frame's renderer update.
    Renderer::UpdateAllRenderers();
    return gameObject->QueryComponent<MeshRenderer>();
}

Camera* CullingScene::MakeViewer(const char* name, const Vector3f& position, bool withProbe)
{
    Camera* camera = MakeCamera(name, 0.0f, withProbe);
    camera->GetGameObject()->GetTransform()->SetWorldPosition(position);
    return camera;
}

std::vector<std::string> CullingScene::Seen(const CullResults& results)
{
    std::vector<std::string> names;
    for (const VisibleNode& node : results.nodes)
    {
        Renderer* renderer = dynamic_cast<Renderer*>(node.renderer);
        // A renderer that is not a Renderer component still gets an entry, so names line up index
        // for index with the nodes.
        names.push_back(renderer != nullptr ? renderer->GetName() : "(no component)");
    }
    return names;
}

void CullingScene::RenderFrame()
{
    // Visibility is refreshed before any camera draws, and offscreen cameras run ahead of the
    // rest.
    Scene().UpdateVisibilityFlags();
    Manager().RenderOffscreenCameras();
    Manager().RenderCameras();
}
