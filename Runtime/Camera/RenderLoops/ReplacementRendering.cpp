// Replacement drawing through the render manager's current camera.

#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderLoops/CustomProperties.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/SubShader.h"

namespace
{
// One material slot of one renderer, queued to be drawn. Its pointers are borrowed: the items live
// only until the DrawItems call that ends each public function, so the caller's nodes and
// materials must last that long.
struct ReplacementItem
{
    // Larger means nearer: either the object's stored distance or the view-space z of the node's
    // bounds centre, which is negative in front of the camera.
    float sortDepth;
    int32_t subShaderIndex;
    Ormel::Material* material;
    const VisibleNode* node;
    int32_t materialIndex;
    uint32_t sortingWord;
    int32_t distanceSortOrder;
};

// Orders by layer, order, sub-shader, depth, then distance sort order. Sub-shader comes ahead of
// depth, so items sharing passes stay together and near-first holds only within one sub-shader of
// equal layer and order. Equal items give false both ways, as std::sort requires.
bool ItemLess(const ReplacementItem& a, const ReplacementItem& b)
{
    if (SortingLayerOf(a.sortingWord) != SortingLayerOf(b.sortingWord))
        return SortingLayerOf(a.sortingWord) < SortingLayerOf(b.sortingWord);
    if (SortingOrderOf(a.sortingWord) != SortingOrderOf(b.sortingWord))
        return SortingOrderOf(a.sortingWord) < SortingOrderOf(b.sortingWord);
    if (a.subShaderIndex != b.subShaderIndex)
        return a.subShaderIndex < b.subShaderIndex;
    // Descending: an item 5 units ahead has depth -5, one 20 units ahead has -20, and since -5 >
    // -20 the nearer one draws first.
    if (a.sortDepth != b.sortDepth)
        return a.sortDepth > b.sortDepth;
    return a.distanceSortOrder > b.distanceSortOrder;
}

// Without a manager or a current camera the result is the identity, so view space then equals
// world space.
Matrix4x4f CurrentCameraView()
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera != nullptr)
        return camera->GetWorldToCameraMatrix();
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    return identity;
}

// Sorts items in place, then draws every pass of each one's sub-shader. Without a device or a
// runtime shader it returns before touching device state.
void DrawItems(dynamic_array<ReplacementItem>& items, Shader& replacement, const Matrix4x4f& view)
{
    std::sort(items.begin(), items.end(), ItemLess);
    GfxDevice* device = PeekGfxDevice();
    const Glintmark::RuntimeShader* runtime = replacement.GetRuntimeShader();
    if (device == nullptr || runtime == nullptr)
        return;
    device->SetViewMatrix(view);
    for (const ReplacementItem& item : items)
    {
        // Keeps GetSubShader below from being asked for an index past the replacement's last
        // sub-shader.
        if (item.subShaderIndex >= runtime->GetSubShaderCount())
            continue;
        BaseRenderer& renderer = *item.node->renderer;
        device->SetInstanceScale(1.0f);
        ApplyCustomProperties(renderer, *item.material, replacement, item.subShaderIndex);
        const int passCount = runtime->GetSubShader(item.subShaderIndex)->GetPassCount();
        for (int pass = 0; pass < passCount; ++pass)
        {
            // A null channel map skips just this pass; the item's remaining passes are still
            // tried.
            const VertexChannelMap* channels = item.material->SetPassWithShader(pass, &replacement, item.subShaderIndex);
            if (channels == nullptr)
                continue;
            DeviceSetWorldMatrixAndScaleMode(item.node->transformInfo.worldMatrix, item.node->transformInfo.transformType);
            // The item keeps the material slot, and the renderer turns it into the subset to draw.
            renderer.Render(renderer.GetSubsetIndex(item.materialIndex), *channels);
        }
    }
}
} // namespace

// Takes one item per object, for the object's own material index, and reuses the depth and sorting
// values already stored in it.
void RenderObjectsWithReplacement(const RenderObjectData* objects, size_t count, Shader& replacement,
                                  const std::string& tagName)
{
    const bool hasTag = !tagName.empty();
    const ShaderTagID tag = GetShaderTagID(tagName);
    dynamic_array<ReplacementItem> items(kMemTempAlloc);
    // Only a starting capacity; push_back grows the array when more than a quarter of the objects
    // match.
    items.reserve(count / 4);
    for (size_t i = 0; i < count; ++i)
    {
        const RenderObjectData& object = objects[i];
        const BaseRenderer& renderer = *object.visibleNode->renderer;
        // Both stay uninitialised until ResolveRenderSlot fills them, so they may be read only
        // after it returns true.
        Ormel::Material* material;
        int subShader;
        if (!ResolveRenderSlot(renderer, object.materialIndex, &replacement, hasTag, tag, material, subShader))
            continue;
        items.push_back({object.distance, subShader, material, object.visibleNode, object.materialIndex,
                         object.sortingWord, object.distanceSortOrder});
    }
    DrawItems(items, replacement, CurrentCameraView());
}

// Starts from bare nodes, so it works out the depth itself and tries each material slot of every
// renderer.
void RenderNodesWithReplacement(const VisibleNode* nodes, size_t count, Shader& replacement,
                                const std::string& tagName)
{
    const bool hasTag = !tagName.empty();
    const ShaderTagID tag = GetShaderTagID(tagName);
    // Fetched once, so the depths used for sorting and the matrix used for drawing come from the
    // same view.
    const Matrix4x4f view = CurrentCameraView();
    dynamic_array<ReplacementItem> items(kMemTempAlloc);
    items.reserve(count / 4);
    for (size_t i = 0; i < count; ++i)
    {
        const VisibleNode& node = nodes[i];
        const BaseRenderer& renderer = *node.renderer;
        const Vector3f& center = node.transformInfo.worldAABB.m_Center;
        // The third row of the view matrix applied to the bounds centre. With an identity view, a
        // centre of (0, 0, -5) gives -5.
        const float depth = view.Get(2, 0) * center.x + view.Get(2, 1) * center.y + view.Get(2, 2) * center.z +
                            view.Get(2, 3);
        for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        {
            Ormel::Material* material;
            int subShader;
            if (!ResolveRenderSlot(renderer, slot, &replacement, hasTag, tag, material, subShader))
                continue;
            items.push_back({depth, subShader, material, &node, slot, renderer.GetSortingWord(),
                             renderer.GetDistanceSortOrder()});
        }
    }
    DrawItems(items, replacement, view);
}
