/*
 * Draws a tree of canvases by two routes: CanvasDraw sends batches to the device at once, while
 * CanvasSubmit turns them into intermediate renderers for later drawing. Both call PrepareBatches
 * before reading the batch meshes, then walk them in order. A batch flagged as nested has no
 * geometry drawn; it marks the place where the next child canvas is drawn by recursion, so the
 * child list and the flags must agree in order. A canvas with no batches goes straight to its
 * children. The device's sRGB write state and the submit counter are shared by the whole
 * recursion.
 */
#include "Runtime/UI/CanvasRendering.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshDrawing.h"
#include "Runtime/Graphics/PropertyBlock.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
namespace
{
const FastPropertyName& ZTestModeName()
{
    // Built on the first call and kept, so the setter and the getter below use one and the same
    // name object.
    static const FastPropertyName s_Name("ormel_GUIZTestMode");
    return s_Name;
}

void SetSRGBWriteForColorSpace(GfxDevice& device)
{
    device.SetSRGBWrite(GetActiveColorSpace() == 1);
}

// The batch's texture to the device for the next draw.
void HandSheetToDevice(GfxDevice& device, const PropertyBlock& sheet)
{
    // Kept between draws so that drawing takes no memory once warm; main thread only.
    static dynamic_array<RendererPropertyEntry> entries(kMemGfxDevice);
    RendererPropertyList list;
    sheet.GetRendererProperties(entries, list);
    device.SetRendererProperties(list);
}

const Canvas& SortingCanvasOf(const Canvas& canvas)
{
    return canvas.GetSortingCanvas();
}
} // namespace

void SetCanvasZTestMode(float mode)
{
    // The value goes into the global properties, not into a canvas or material, so one call
    // applies to the whole program until the next.
    Glintmark::GetGlobalProperties().SetFloat(ZTestModeName(), mode);
}

float GetCanvasZTestMode()
{
    return Glintmark::GetGlobalProperties().GetFloat(ZTestModeName());
}

// One index picks the material, the property sheet and the submesh, so the three must stay aligned
// within a record. A missing mesh, an index past the materials or a material that no longer
// resolves draws nothing.
void CanvasDrawBatch(const CanvasBatchMesh& record, uint32_t batchIndex)
{
    if (record.mesh == nullptr || batchIndex >= record.materials.size())
        return;
    Ormel::Material* material = dynamic_pptr_cast<Ormel::Material>(PPtrToObject(record.materials[batchIndex]));
    if (material == nullptr)
        return;
    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : -1;
    const PropertyBlock* sheet =
        batchIndex < record.propertySheets.size() ? record.propertySheets[batchIndex] : nullptr;
    GfxDevice& device = GetGfxDevice();
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        const VertexChannelMap* channels = material->SetPass(pass, subShader);
        if (channels == nullptr)
            continue;
        // Handed over again for each pass, after SetPass and before the draw it is meant for.
        if (sheet != nullptr)
            HandSheetToDevice(device, *sheet);
        DrawMeshSubMesh(*channels, *record.mesh, (int)batchIndex);
    }
}

void CanvasDraw(Canvas& canvas)
{
    const bool has = canvas.PrepareBatches();
    const std::vector<Canvas*>& children = canvas.GetChildCanvases();
    if (!has && children.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    SetSRGBWriteForColorSpace(device);
    if (!children.empty() && !has)
    {
        // Copied: drawing a child may not change the list it walks, but a script could.
        std::vector<Canvas*> list = children;
        for (Canvas* child : list)
            CanvasDraw(*child);
    }
    else
    {
        std::vector<Canvas*> list = children;
        size_t nextChild = 0;
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        for (const auto& pair : canvas.GetBatchMeshes())
        {
            const CanvasBatchMesh& record = pair.second;
            for (uint32_t b = 0; b < record.batchCount; ++b)
            {
                if (b < record.nestedFlags.size() && record.nestedFlags[b])
                {
                    if (nextChild < list.size())
                    {
                        // The child switches sRGB writing off when it finishes, so it is set again
                        // before this canvas's remaining batches.
                        CanvasDraw(*list[nextChild++]);
                        SetSRGBWriteForColorSpace(device);
                    }
                    continue;
                }
                // Set for every batch because a nested canvas drawn in between leaves its own
                // projection on the device.
                device.SetProjectionMatrix(canvas.GetOverlayProjection());
                device.SetViewMatrix(identity);
                device.SetWorldMatrix(identity);
                CanvasDrawBatch(record, b);
            }
        }
    }
    device.SetSRGBWrite(false);
}

void CanvasSubmit(Canvas& canvas, Camera* camera, uint16_t& counter)
{
    const bool has = canvas.PrepareBatches();
    std::vector<Canvas*> children = canvas.GetChildCanvases();
    if (!has && children.empty())
        return;
    if (!has)
    {
        // The children continue the caller's counter, so their numbers follow those already given
        // out.
        for (Canvas* child : children)
            CanvasSubmit(*child, camera, counter);
        return;
    }
    Ormel::GameObject* gameObject = canvas.GetGameObject();
    const int layer = gameObject != nullptr ? (int)gameObject->GetLayer() : 0;
    const Matrix4x4f rootMatrix = canvas.GetRootLocalToWorld();
    const AABB bounds = canvas.GetRootCanvas().GetBounds();
    const Canvas& sorting = SortingCanvasOf(canvas);
    // The order fills the high 16 bits and the layer index the low 16: order 2 with layer index 1
    // gives 0x00020001. The casts through uint16_t keep a negative layer index from spreading its
    // sign into the order's half; order -1 is stored there as 0xFFFF.
    const uint32_t sortingWord =
        ((uint32_t)(uint16_t)sorting.GetSortingOrder() << 16) | (uint32_t)(uint16_t)sorting.GetSortingLayerIndex();
    IntermediateRenderers* list = camera != nullptr ? &camera->GetIntermediateRenderers() : nullptr;
    size_t nextChild = 0;
    for (const auto& pair : canvas.GetBatchMeshes())
    {
        const CanvasBatchMesh& record = pair.second;
        for (uint32_t b = 0; b < record.batchCount; ++b)
        {
            if (b < record.nestedFlags.size() && record.nestedFlags[b])
            {
                if (nextChild < children.size())
                    CanvasSubmit(*children[nextChild++], camera, counter);
                continue;
            }
            // Numbers follow drawing order across nested canvases. From 0, a batch, a nested child
            // with two batches and another batch get 1, 2 and 3, then 4. A number is used up even
            // when no renderer comes back, which leaves a gap but keeps the order.
            ++counter;
            MeshIntermediateRenderer* renderer = AddMeshIntermediateRendererWithDistanceSortingOrder(
                rootMatrix, record.mesh, counter, bounds, PPtr<Ormel::Material>::FromInstanceID(record.materials[b]), layer, false,
                false, (int)b, list);
            if (renderer == nullptr)
                continue;
            if (b < record.propertySheets.size() && record.propertySheets[b] != nullptr)
            {
                // Read in place, not copied: the record keeps its sheets (a rebuild refills them
                // where they are) until the canvas is cleared, which destroys the mesh first and
                // so lets the renderer go of the sheet as well.
                renderer->BorrowCustomProperties(record.propertySheets[b]);
                // Computed after the sheet is attached, since the hash covers the custom
                // properties.
                renderer->ComputeCustomPropertiesHash();
            }
            renderer->SetSortingWord(sortingWord);
        }
    }
}
} // namespace UI
