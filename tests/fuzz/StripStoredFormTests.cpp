// The strip renderers' and text meshes' seeds of the serialized-file corpus read for real: lines
// of thousands of points, of points that are not numbers and of one point or none, and trails
// with times, widths and distances that are not numbers, load and draw for a camera without a
// fault, what cannot draw is not drawable or draws nothing; text meshes with empty, long and
// malformed texts and settings out of range lay out over fixed glyph quads.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/LineRenderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/RenderingCameraInterface.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "support/FixedGlyphFonts.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/SerializedFileSeeds.h"

namespace
{
class CameraAtOrigin : public IRenderingCamera
{
public:
    bool GetRenderingCameraMatrices(Matrix4x4f& worldToCamera, Matrix4x4f& cameraToWorld) const override
    {
        Matrix4x4SetIdentity(worldToCamera);
        worldToCamera.m_Data[10] = -1.0f;
        cameraToWorld = worldToCamera;
        return true;
    }
};
} // namespace

TEST(StripStoredForms, DamagedLinesAndTrailsLoadAndDrawWithoutAFault)
{
    std::unique_ptr<RecordingGfxDevice> device(new RecordingGfxDevice(kGfxRendererMetal));
    GfxDevice* previousDevice = PeekGfxDevice();
    SetGfxDevice(device.get());
    CameraAtOrigin camera;
    IRenderingCamera* previousCamera = GetIRenderingCamera();
    SetIRenderingCamera(&camera);

    std::vector<Object*> read = ReadSeed("strip_renderers");
    ASSERT_EQ(read.size(), 7u);
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 0);
    std::vector<int> drawnVertices;
    for (Object* object : read)
    {
        object->AfterLoad(kAfterLoadFromDisk);
        Renderer* renderer = static_cast<Renderer*>(object);
        if (TrailRenderer* trail = dynamic_pptr_cast<TrailRenderer>(object))
            trail->UpdateRenderer();
        const int before = device->GetCalls().Count("DynamicVBO::GetChunk");
        renderer->Render(0, channels);
        const std::vector<GfxCall> chunks = device->GetCalls().Calls("DynamicVBO::GetChunk");
        drawnVertices.push_back((int)chunks.size() > before ? chunks.back().Int(1) : 0);
        AABB bounds;
        renderer->GetWorldAABB(bounds);
        if (LineRenderer* line = dynamic_pptr_cast<LineRenderer>(object))
        {
            EXPECT_EQ(line->IsDrawable(), line->GetPositions().size() >= 2);
        }
    }
    // The long line and the line with four points draw; one point, none and trails on no game
    // object (no point dropped) draw nothing.
    EXPECT_EQ(drawnVertices, (std::vector<int>{6000, 8, 0, 0, 0, 0, 0}));
    auto* damaged = static_cast<LineRenderer*>(read[1]);
    EXPECT_TRUE(damaged->GetUseWorldSpace()) << "a byte of 7 reads as true";

    for (Object* object : read)
        DeleteObject(object);
    SetIRenderingCamera(previousCamera);
    SetGfxDevice(previousDevice);
}

TEST(TextMeshStoredForms, DamagedTextMeshesLayOutWithoutAFault)
{
    LogRecorder log;
    FixedGlyphFonts fonts;
    std::vector<Object*> read = ReadSeed("text_meshes");
    ASSERT_EQ(read.size(), 6u);
    std::vector<uint32_t> vertices;
    for (Object* object : read)
    {
        object->AfterLoad(kAfterLoadFromDisk);
        TextMesh* text = static_cast<TextMesh*>(object);
        EXPECT_EQ(text->PeekMesh(), nullptr) << "on no game object nothing is built at load";
        text->ApplyToMesh();
        ASSERT_NE(text->PeekMesh(), nullptr);
        vertices.push_back(text->PeekMesh()->GetVertexCount());
    }
    // Empty; longer than a layout takes (its first 16382 characters and the closing line end);
    // malformed UTF-8 (no text); the rich text's glyphs at sizes far out; tabs and lines; a font
    // the file lacks (the built-in one instead). Every character keeps its four vertices.
    EXPECT_EQ(vertices[0], 0u);
    EXPECT_EQ(vertices[1], 16383u * 4);
    EXPECT_EQ(vertices[2], 0u);
    EXPECT_GT(vertices[3], 0u);
    EXPECT_EQ(vertices[4], 19u * 4);
    EXPECT_EQ(vertices[5], 5u * 4);
    for (Object* object : read)
        DeleteObject(object);
    TextLayoutCache::Clear();
}
