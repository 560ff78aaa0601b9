// Canvas renderers: registration with their canvas (a mask's end entry after its children), the
// dirty flags a change sets and the flush that copies them into the entries in its order, the
// vertex array's reuse, inactive objects, clearing, depth, pixel-perfect moves and the stencil
// copies of a mask's material.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "tests/Runtime/UI/UITestSupport.h"

using Ormel::GameObject;

namespace
{
// The default _Stencil of 1 is the value the mask test starts from: its copies must come out at 1
// + 2 = 3.
const char kStencilShader[] = R"(Shader "Test/Stencilled" {
	Properties {
		_MainTex ("Texture", 2D) = "white" {}
		_Stencil ("Stencil ID", Float) = 1
		_StencilOp ("Stencil Operation", Float) = 0
		_StencilReadMask ("Stencil Read Mask", Float) = 255
		_StencilWriteMask ("Stencil Write Mask", Float) = 255
		_ColorMask ("Color Mask", Float) = 15
	}
	SubShader { Pass { Color (1,1,1,1) } }
})";

// Has none of the stencil properties, so a mask's copy of it must do without them.
const char kPlainShader[] = R"(Shader "Test/Plain" {
	Properties { _MainTex ("Texture", 2D) = "white" {} }
	SubShader { Pass { Color (1,1,1,1) } }
})";

UI::CanvasRenderer* RendererOf(GameObject* gameObject)
{
    return ComponentOf<UI::CanvasRenderer>(gameObject);
}

// The corners run from the lowest one up, across and down, so vertex 0 holds the smallest x and y
// and vertex 2 the largest. Quad(5, 5, 10) has vertex 2 at (15, 15), which is why the tests look
// at that index.
std::vector<UI::UIVertex> Quad(float x, float y, float size)
{
    std::vector<UI::UIVertex> quad(4);
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        quad[(size_t)i] = UI::UIVertex{};
        quad[(size_t)i].position = Vector3f(x + corners[i][0] * size, y + corners[i][1] * size, 0.0f);
        quad[(size_t)i].color = ColorRGBA32(255, 255, 255, 255);
    }
    return quad;
}

// Each test gets its own world-space canvas and adds elements under it. Changes to a renderer
// reach the canvas's entries only through Update, so a test reads the renderer before it and the
// entry after it.
class CanvasRendererScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseScreenSize(800, 600);
        m_Root = MakeUIObject("root", nullptr, {kClassCanvas});
        Canvas().SetRenderMode(UI::kCanvasWorldSpace);
    }
    void TearDown() override
    {
        DestroyUIObject(m_Root);
        // Kept as instance IDs and looked up here, because a test may already have destroyed a
        // material itself; such an ID finds no object and is passed over. The root goes first, so
        // no renderer is left holding a material when it is destroyed.
        for (InstanceID made : m_Made)
            if (Object* alive = PPtrToObject(made))
                DestroyObjectHighLevel(alive);
    }

    UI::Canvas& Canvas() { return *ComponentOf<UI::Canvas>(m_Root); }
    GameObject* MakeElement(const char* name, GameObject* parent = nullptr)
    {
        return MakeUIObject(name, parent != nullptr ? parent : m_Root, {kClassCanvasRenderer});
    }
    // The canvas collects and flushes its pending renderers, as its update does.
    void Update()
    {
        // Collection gives the renderers their entries, so it must come before the flush that
        // fills them. It is skipped while the hierarchy is unchanged, and the entries then stay
        // where they are.
        if (Canvas().GetHierarchyDirty())
            Canvas().Collect();
        GetCanvasRenderingManager().FlushRenderers(Canvas());
    }
    Ormel::Material* MakeMaterial(const char* text)
    {
        // The call makes a shader as well as the material; both IDs are recorded, or the shader
        // would outlive the test.
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(text, 0);
        m_Made.push_back(material->GetShader()->GetInstanceID());
        m_Made.push_back(material->GetInstanceID());
        return material;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the device is there
    // for as long as the canvas and the materials are.
    UIDeviceScope m_Device;
    GameObject* m_Root = nullptr;
    std::vector<InstanceID> m_Made;
};

// Nothing is checked on the way, so the ID must name a living material; callers assert that it is
// not 0 first.
float FloatOf(InstanceID material, const char* name)
{
    return dynamic_pptr_cast<Ormel::Material>(PPtrToObject(material))->GetFloat(FastPropertyName(name));
}
} // namespace

TEST_F(CanvasRendererScene, TheCollectionGivesAMaskAnEndEntryAfterItsChildren)
{
    GameObject* mask = MakeElement("mask");
    GameObject* inside = MakeElement("inside", mask);
    GameObject* after = MakeElement("after");
    // Set before the collection, which is what decides whether a renderer gets one entry or two.
    RendererOf(mask)->SetIsMask(true);
    Update();
    // Three renderers make four entries: mask 0, inside 1, the mask's end 2, after 3.
    ASSERT_EQ(Canvas().GetEntryCount(), 4);
    EXPECT_EQ(RendererOf(mask)->GetMainSlot().entryIndex, 0);
    EXPECT_EQ(RendererOf(inside)->GetMainSlot().entryIndex, 1);
    // A mask holds two slots, so code that moves or drops its entries has to deal with both.
    EXPECT_EQ(RendererOf(mask)->GetMaskEndSlot().entryIndex, 2);
    EXPECT_EQ(RendererOf(after)->GetMainSlot().entryIndex, 3);
    const int kinds[] = {UI::kCanvasStencilMask, UI::kCanvasStencilNone, UI::kCanvasStencilMaskEnd,
                         UI::kCanvasStencilNone};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Canvas().GetEntry(i).stencilKind, kinds[i]) << i;
    // The end entry sorts with the mask's own.
    EXPECT_EQ(Canvas().GetEntry(2).sortKey, 0);
    EXPECT_FALSE(Canvas().GetHierarchyDirty());
    // The flush clears the flags of what it has copied.
    EXPECT_EQ(RendererOf(inside)->GetDirtyFlags(), 0);
}

TEST_F(CanvasRendererScene, TheSameColourTwiceStillMarksTheRendererDirty)
{
    GameObject* element = MakeElement("element");
    Update();
    UI::CanvasRenderer* renderer = RendererOf(element);
    // The second pass sets the very colour the renderer holds already; it must be marked, queued
    // and flushed exactly like the first.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Reset in each pass, so the check after Update shows that this pass's flush set it and
        // not an earlier one.
        Canvas().SetBatchesDirty(false);
        renderer->SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f));
        EXPECT_EQ(renderer->GetDirtyFlags(), UI::kCanvasDirtyColor) << pass;
        EXPECT_TRUE(GetCanvasRenderingManager().IsRendererPending(&Canvas(), *renderer)) << pass;
        Update();
        EXPECT_TRUE(Canvas().GetBatchesDirty()) << pass;
        EXPECT_EQ(Canvas().GetEntry(0).color.b, 1.0f);
        EXPECT_EQ(Canvas().GetEntry(0).color.a, 0.75f);
    }
}

// A renderer that waits already is not put in the set again; whatever takes it out of the set
// must let the next change put it back.
TEST_F(CanvasRendererScene, ARendererTakenOutOfThePendingSetWaitsAgainAfterItsNextChange)
{
    GameObject* element = MakeElement("element");
    Update();
    UI::CanvasRenderer* renderer = RendererOf(element);
    CanvasManager& manager = GetCanvasRenderingManager();
    // The four ways out of the pending set. The lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case
    {
        const char* what;
        void (*takeOut)(CanvasManager&, UI::Canvas&, UI::CanvasRenderer&);
    } cases[] = {
        {"flush", [](CanvasManager& m, UI::Canvas& c, UI::CanvasRenderer&) { m.FlushRenderers(c); }},
        {"forget", [](CanvasManager& m, UI::Canvas& c, UI::CanvasRenderer& r) { m.ForgetRenderer(&c, r); }},
        {"forget everywhere", [](CanvasManager& m, UI::Canvas&, UI::CanvasRenderer& r) { m.ForgetRendererEverywhere(r); }},
        {"canvas removed", [](CanvasManager& m, UI::Canvas& c, UI::CanvasRenderer&) { m.RemoveCanvas(c); }},
    };
    // Each round queues the renderer, takes it out by one of the ways and queues it again. If the
    // renderer still believed it was waiting, the next change would not add it and the entry would
    // keep its old colour.
    for (const Case& c : cases)
    {
        renderer->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
        // This second change finds the renderer waiting already, the case in which it is not added
        // again.
        renderer->SetColor(ColorRGBAf(0.25f, 0.5f, 0.5f, 1.0f));
        ASSERT_TRUE(manager.IsRendererPending(&Canvas(), *renderer)) << c.what;
        c.takeOut(manager, Canvas(), *renderer);
        EXPECT_FALSE(manager.IsRendererPending(&Canvas(), *renderer)) << c.what;
        // Red 1.0 differs from the 0.5 and 0.25 before it, so the entry shows that this last
        // change was the one copied.
        renderer->SetColor(ColorRGBAf(1.0f, 0.5f, 0.5f, 1.0f));
        EXPECT_TRUE(manager.IsRendererPending(&Canvas(), *renderer)) << c.what;
        Update();
        EXPECT_EQ(Canvas().GetEntry(0).color.r, 1.0f) << c.what;
        EXPECT_FALSE(manager.IsRendererPending(&Canvas(), *renderer)) << c.what;
    }
    // The last case took the canvas out of the manager; it is put back before the teardown
    // destroys it.
    manager.AddCanvas(Canvas());
}

TEST_F(CanvasRendererScene, VertexListsReuseTheirArrayAndNeverReadPastTheSource)
{
    GameObject* element = MakeElement("element");
    UI::CanvasRenderer* renderer = RendererOf(element);
    std::vector<UI::UIVertex> quad = Quad(0.0f, 0.0f, 10.0f);
    renderer->SetVertices(quad.data(), 4);
    // Kept only to compare addresses with the array after the next call.
    const UI::UIVertex* first = renderer->GetVertices();
    ASSERT_NE(first, nullptr);
    std::vector<UI::UIVertex> moved = Quad(5.0f, 5.0f, 10.0f);
    renderer->SetVertices(moved.data(), 4);
    EXPECT_EQ(renderer->GetVertices(), first) << "same length, same array";
    // 5 + 1 * 10 = 15, so the array is the same but its contents are the new ones.
    EXPECT_EQ(renderer->GetVertices()[2].position.x, 15.0f);
    renderer->SetVertices(moved.data(), 3);
    EXPECT_EQ(renderer->GetVertexCount(), 3);
    // No vertices means a null pointer, not an empty array, so callers have to look at the count
    // before they read.
    renderer->SetVertices(moved.data(), 0);
    EXPECT_EQ(renderer->GetVertices(), nullptr);
    // A script array with a negative size sets nothing (and copies nothing).
    renderer->SetVertices(moved.data(), -4);
    EXPECT_EQ(renderer->GetVertexCount(), 0);
    EXPECT_EQ(renderer->GetVertices(), nullptr);
    // Setting no vertices is a change too: all three flags must be set, or the entry would keep
    // the old vertices, bounds and rectangle.
    EXPECT_EQ(renderer->GetDirtyFlags() & (UI::kCanvasDirtyVertices | UI::kCanvasDirtyBounds | UI::kCanvasDirtyRect),
              UI::kCanvasDirtyVertices | UI::kCanvasDirtyBounds | UI::kCanvasDirtyRect);
}

// A renderer emptied and filled again every frame (a clock's text) keeps its last block for the
// next vertices: whatever the counts, what it holds is the last source, all of it.
TEST_F(CanvasRendererScene, VerticesSetAfterAClearOrANewCountAreTheSourcesWhole)
{
    GameObject* element = MakeElement("element");
    UI::CanvasRenderer* renderer = RendererOf(element);
    // Vertex i lies at base + i, so its x tells which source and which index it came from.
    auto run = [](int count, float base) {
        std::vector<UI::UIVertex> vertices((size_t)count);
        for (int i = 0; i < count; ++i)
            vertices[(size_t)i].position = Vector3f(base + (float)i, 0.0f, 0.0f);
        return vertices;
    };
    // The steps cover the same count after a clear (36), a larger one after a clear (40 and 60),
    // smaller ones without a clear (20, then 4), none at all, and a fill after none (24). A block
    // kept from before may thus be too small, too large or just right.
    const struct
    {
        int count;
        bool clearFirst;
    } steps[] = {{36, false}, {36, true}, {40, true}, {20, false}, {4, false}, {60, true}, {0, false}, {24, false}};
    float base = 0.0f;
    for (const auto& step : steps)
    {
        if (step.clearFirst)
        {
            renderer->Clear();
            ASSERT_EQ(renderer->GetVertexCount(), 0);
        }
        // The base grows by 100 and the longest run is 60, so no two runs share a position (100 to
        // 135, then 200 to 235); a vertex left from an earlier step cannot pass for a new one.
        base += 100.0f;
        const std::vector<UI::UIVertex> source = run(step.count, base);
        renderer->SetVertices(source.data(), step.count);
        ASSERT_EQ(renderer->GetVertexCount(), step.count);
        for (int i = 0; i < step.count; ++i)
            ASSERT_EQ(renderer->GetVertices()[i].position.x, base + (float)i) << step.count << " vertices, at " << i;
    }
}

// A quad lives in the room beside the renderer's place in the state table, and other counts in
// storage of their own; runs at
// kept places write each renderer's quad, or no vertices, mark it as SetQuad marks it, and stop at
// a place whose renderer went (also once the place is given to a new renderer).
TEST_F(CanvasRendererScene, RunsAtKeptPlacesWriteEachRenderersQuadAndStopAtAPlaceGivenUp)
{
    std::vector<GameObject*> elements;
    for (int i = 0; i < 3; ++i)
        elements.push_back(MakeElement("element"));
    Update();
    // Both lambdas look the renderer up anew on each call. Once elements[1] is replaced further
    // down, renderer(1) is the new renderer, while a place stored earlier still describes the old
    // one.
    auto renderer = [&](int i) { return RendererOf(elements[(size_t)i]); };
    auto place = [&](int i) { return UI::CanvasRendererPlace{renderer(i)->GetStateSlot(), renderer(i)->GetStateSerial()}; };
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_GE(renderer(i)->GetStateSlot(), 0);
        EXPECT_EQ(renderer(i)->GetStateSerial() & 1u, 1u) << "odd while held";
        EXPECT_EQ(UI::CanvasRenderer::AtPlace(place(i)), renderer(i));
    }
    // The template supplies what a record does not: positions, the first texture coordinates and
    // the colour come from the record, the normal and the other channels from here.
    UI::UIVertex simple{};
    simple.normal = Vector3f(0.0f, 0.0f, -1.0f);
    // The first vector is left, bottom, right, top: record(20, 4) spans (20, 1) to (30, 5). The
    // second gives the texture coordinates in the same order. The count is 4 for a quad or 0 for
    // no vertices.
    auto record = [](float x, int count) {
        return UI::CanvasQuadRecord{Vector4f(x, 1.0f, x + 10.0f, 5.0f), Vector4f(0.0f, 0.0f, 0.5f, 1.0f),
                                    ColorRGBA32(10, 20, 30, 40), count};
    };
    // Renderer 1 starts with six vertices of its own; renderer 2 holds a quad it is to lose.
    std::vector<UI::UIVertex> six(6, simple);
    // The three renderers start out differently on purpose: none yet, six vertices in separate
    // storage, and a quad in the room beside the state. The run has to replace each of these.
    renderer(1)->SetVertices(six.data(), 6);
    std::vector<UI::UIVertex> quad = Quad(0.0f, 0.0f, 10.0f);
    renderer(2)->SetVertices(quad.data(), 4);
    // Flushed here so that the flags and the pending state checked below can only come from
    // SetQuadsAt.
    Update();
    const UI::CanvasRendererPlace places[3] = {place(0), place(1), place(2)};
    const UI::CanvasQuadRecord records[3] = {record(0.0f, 4), record(20.0f, 4), record(40.0f, 0)};
    // The result counts the places handled, including the third, which ends up with no vertices.
    EXPECT_EQ(UI::CanvasRenderer::SetQuadsAt(places, records, 3, simple), 3);
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_EQ(renderer(i)->GetVertexCount(), 4) << i;
        const UI::UIVertex* v = renderer(i)->GetVertices();
        const float x = 20.0f * (float)i;
        // Vertex 0 is the lower left corner and vertex 2 the upper right: (0, 1) and (10, 5) for
        // renderer 0, (20, 1) and (30, 5) for renderer 1. z is 0, since a record carries none.
        EXPECT_EQ((std::vector<float>{v[0].position.x, v[0].position.y, v[2].position.x, v[2].position.y, v[2].position.z}),
                  (std::vector<float>{x, 1.0f, x + 10.0f, 5.0f, 0.0f}))
            << i;
        // Vertices 1 and 3 are the other two corners, the ones that mix a low and a high
        // coordinate: upper left (0, 1) and lower right (0.5, 0).
        EXPECT_EQ((std::vector<float>{v[1].uv0.x, v[1].uv0.y, v[3].uv0.x, v[3].uv0.y}),
                  (std::vector<float>{0.0f, 1.0f, 0.5f, 0.0f}))
            << i;
        EXPECT_EQ((std::vector<int>{v[3].color.r, v[3].color.g, v[3].color.b, v[3].color.a}),
                  (std::vector<int>{10, 20, 30, 40}))
            << i;
        EXPECT_EQ(v[3].normal.z, -1.0f) << i;
        EXPECT_EQ(renderer(i)->GetDirtyFlags() & (UI::kCanvasDirtyVertices | UI::kCanvasDirtyBounds),
                  UI::kCanvasDirtyVertices | UI::kCanvasDirtyBounds)
            << i;
        EXPECT_TRUE(GetCanvasRenderingManager().IsRendererPending(&Canvas(), *renderer(i))) << i;
    }
    EXPECT_EQ(renderer(2)->GetVertexCount(), 0);
    EXPECT_EQ(renderer(2)->GetVertices(), nullptr);
    // The flush hands the quad to the entry, and the bounds follow it.
    Update();
    // The entry points at the renderer's own vertices and not at a copy, so after the vertices
    // move to other storage the entry is out of date until the next flush.
    EXPECT_EQ(Canvas().GetEntry(1).vertices, renderer(1)->GetVertices());
    // Left 20 plus width 10.
    EXPECT_EQ(Canvas().GetEntry(1).boundsMax.x, 30.0f);
    {
        // Renderers that already hold a quad are written in their room, each vertex in its own
        // quad's colour and the rest of the template kept.
        UI::UIVertex tinted = simple;
        // The second texture coordinates and the tangent are not part of a record, so they show
        // whether the template also reaches vertices that are written over in place.
        tinted.uv1 = Vector2f(0.25f, 0.75f);
        tinted.tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
        UI::CanvasQuadRecord again[2] = {record(0.0f, 4), record(20.0f, 4)};
        // Different colours in one run, so a colour carried over from one record to the next would
        // show.
        again[0].color = ColorRGBA32(1, 2, 3, 4);
        again[1].color = ColorRGBA32(200, 150, 100, 50);
        // A count of 2 uses only the first two of the three places.
        EXPECT_EQ(UI::CanvasRenderer::SetQuadsAt(places, again, 2, tinted), 2);
        for (int i = 0; i < 2; ++i)
            for (int c = 0; c < 4; ++c)
            {
                const UI::UIVertex& v = renderer(i)->GetVertices()[c];
                const ColorRGBA32 want = again[i].color;
                EXPECT_EQ((std::vector<int>{v.color.r, v.color.g, v.color.b, v.color.a}),
                          (std::vector<int>{want.r, want.g, want.b, want.a}))
                    << i << " " << c;
                EXPECT_EQ((std::vector<float>{v.uv1.x, v.uv1.y, v.tangent.x, v.tangent.w, v.normal.z}),
                          (std::vector<float>{0.25f, 0.75f, 1.0f, -1.0f, -1.0f}))
                    << i << " " << c;
            }
        Update();
    }
    // A count other than four moves the vertices out of the quad's room and back into it.
    const UI::UIVertex* room = renderer(0)->GetVertices();
    renderer(0)->SetVertices(six.data(), 6);
    // Only the address is compared; the old pointer is not read once the vertices have moved.
    EXPECT_NE(renderer(0)->GetVertices(), room);
    renderer(0)->SetVertices(quad.data(), 4);
    EXPECT_EQ(renderer(0)->GetVertices(), room);
    EXPECT_EQ(renderer(0)->GetVertices()[2].position.x, 10.0f);

    // Renderer 1 goes and the next one made takes its place under a new serial: the run stops there
    // and leaves the new renderer alone.
    const UI::CanvasRendererPlace gone = place(1);
    // Destroying the object gives up its place, so the stored slot and serial no longer lead to a
    // renderer.
    DestroyUIObject(elements[1]);
    EXPECT_EQ(UI::CanvasRenderer::AtPlace(gone), nullptr);
    elements[1] = MakeElement("element");
    EXPECT_EQ(renderer(1)->GetStateSlot(), gone.slot) << "the place given up is given again";
    // The slot number is the same as before, so the serial alone tells the new holder from the old
    // one; AtPlace and SetQuadsAt have to compare both.
    EXPECT_NE(renderer(1)->GetStateSerial(), gone.serial);
    const UI::CanvasRendererPlace stale[3] = {place(0), gone, place(2)};
    // Place 0 is written and counted, the run stops at the second place and the third is not
    // reached, so the result is 1. A caller learns from it where to go on.
    EXPECT_EQ(UI::CanvasRenderer::SetQuadsAt(stale, records, 3, simple), 1);
    EXPECT_EQ(renderer(1)->GetVertexCount(), 0);
    // The serial 1 is odd, like that of a held place, so it is the slot number that has to be
    // refused here, before the table is read. The slot 1 << 30 below does the same at the far end.
    const UI::CanvasRendererPlace outside[1] = {UI::CanvasRendererPlace{-1, 1}};
    EXPECT_EQ(UI::CanvasRenderer::SetQuadsAt(outside, records, 1, simple), 0);
    EXPECT_EQ(UI::CanvasRenderer::AtPlace(UI::CanvasRendererPlace{1 << 30, 1}), nullptr);
}

// Placed vertices: positions scaled, then moved in x and y when the offset is not zero; every
// other channel, and a -0 nothing moves, kept bit for bit.
TEST_F(CanvasRendererScene, PlacedVerticesAreScaledAndMovedAndKeepEverythingElse)
{
    UI::CanvasRenderer* renderer = RendererOf(MakeElement("element"));
    std::vector<UI::UIVertex> quad = Quad(2.0f, 4.0f, 10.0f);
    // A negative zero shows whether an offset was added: -0 + 0 gives +0, while scaling by a
    // positive factor keeps the sign.
    quad[0].position = Vector3f(-0.0f, -0.0f, -0.0f);
    quad[1].normal = Vector3f(0.0f, 0.0f, -1.0f);
    quad[1].uv0 = Vector2f(0.25f, 0.75f);
    quad[1].color = ColorRGBA32(1, 2, 3, 4);
    struct Case
    {
        float scale;
        Vector2f offset;
    };
    // No offset, an offset in both directions, and one in y only. In the second case vertex 2 goes
    // from (12, 14) to (12 * 0.5 + 0.25, 14 * 0.5 - 0.5) = (6.25, 6.5).
    for (const Case& c : {Case{2.0f, Vector2f(0.0f, 0.0f)}, Case{0.5f, Vector2f(0.25f, -0.5f)},
                          Case{1.0f, Vector2f(0.0f, 3.0f)}})
    {
        renderer->SetPlacedVertices(quad.data(), 4, c.scale, c.offset);
        ASSERT_EQ(renderer->GetVertexCount(), 4);
        // One test for both axes: with the offset (0, 3), x gets its 0 added as well, which turns
        // -0 into +0.
        const bool moves = c.offset.x != 0.0f || c.offset.y != 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            UI::UIVertex expected = quad[(size_t)i];
            // Adding -0 leaves every value as it is, -0 included, so it stands for no move; adding
            // +0 would lose the sign.
            expected.position.x = expected.position.x * c.scale + (moves ? c.offset.x : -0.0f);
            expected.position.y = expected.position.y * c.scale + (moves ? c.offset.y : -0.0f);
            expected.position.z = expected.position.z * c.scale;
            // Compared as bytes, because == takes -0 and +0 for equal and because this covers each
            // channel copied from the source without naming it.
            EXPECT_EQ(std::memcmp(&renderer->GetVertices()[i], &expected, sizeof(expected)), 0) << c.scale << " " << i;
        }
        EXPECT_EQ(std::signbit(renderer->GetVertices()[0].position.x), !moves) << "-0 stays -0 unmoved only";
    }
    // A negative count gives no vertices, as in SetVertices, and still marks them as changed.
    renderer->SetPlacedVertices(quad.data(), -4, 2.0f, Vector2f(1.0f, 1.0f));
    EXPECT_EQ(renderer->GetVertexCount(), 0);
    EXPECT_NE(renderer->GetDirtyFlags() & UI::kCanvasDirtyVertices, 0);
}

TEST_F(CanvasRendererScene, TheFlushAppliesItsHandlersInOrder)
{
    // Written out as numbers, so the test holds both the order and the value of each flag. The
    // nine bits from 0x001 to 0x100 appear once each; a flag left out of the order would not be
    // applied by the flush.
    const uint16_t order[] = {0x100, 0x002, 0x020, 0x004, 0x001, 0x010, 0x040, 0x080, 0x008};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(UI::kCanvasFlushOrder[i], order[i]) << i;

    // One flush that moves the element and gives it new vertices: the rectangle is taken from
    // the new matrix and the new bounds; a new mask's material is taken by its new kind.
    GameObject* element = MakeElement("element");
    // Flushed once before the changes, so that everything set below arrives together in a single
    // flush.
    Update();
    UI::CanvasRenderer* renderer = RendererOf(element);
    Ormel::Material* material = MakeMaterial(kStencilShader);
    RectOf(element)->SetLocalPosition(Vector3f(100.0f, 0.0f, 0.0f));
    std::vector<UI::UIVertex> quad = Quad(0.0f, 0.0f, 10.0f);
    renderer->SetVertices(quad.data(), 4);
    renderer->SetMaterial(material, nullptr);
    renderer->SetIsMask(true);
    Update();
    // Becoming a mask adds the end entry, so this update collects again before it flushes.
    ASSERT_EQ(Canvas().GetEntryCount(), 2);
    const UI::CanvasRenderEntry& entry = Canvas().GetEntry(0);
    EXPECT_EQ(entry.vertexCount, 4);
    EXPECT_EQ(entry.boundsMax.x, 10.0f);
    // The new position 100 plus the quad's left edge 0. The width of 10 comes from the new bounds,
    // so a rectangle worked out before the matrix or the bounds would be wrong in x or in width.
    EXPECT_FLOAT_EQ(entry.rect.x, 100.0f);
    EXPECT_FLOAT_EQ(entry.rect.width, 10.0f);
    EXPECT_EQ(entry.stencilKind, UI::kCanvasStencilMask);
    // A mask is drawn with its own copy of the material and not with the one that was set, so the
    // kind has to be known before the material is chosen.
    EXPECT_EQ(entry.material, renderer->GetMaskMaterialID());
    EXPECT_NE(entry.material, 0);
    EXPECT_EQ(Canvas().GetEntry(1).material, renderer->GetMaskEndMaterialID());
}

TEST_F(CanvasRendererScene, AnInactiveObjectKeepsItsFlagsUntilAClearComes)
{
    GameObject* element = MakeElement("element");
    Update();
    UI::CanvasRenderer* renderer = RendererOf(element);
    // The object keeps its entry while inactive, and entry 0 can still be read below.
    element->SetActive(false);
    renderer->SetColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    Update();
    // Exactly the colour flag is left: the flush passed the renderer over without losing the
    // change.
    EXPECT_EQ(renderer->GetDirtyFlags(), UI::kCanvasDirtyColor);
    // Green is still 1 from the white the entry started with; the new red has green 0.
    EXPECT_EQ(Canvas().GetEntry(0).color.g, 1.0f) << "not copied yet";

    // A clear is copied even for an inactive object. It resets the colour first, so what reaches
    // the entry is white and not the red that was waiting.
    renderer->Clear();
    EXPECT_EQ(renderer->GetColor().g, 1.0f) << "white again";
    Update();
    EXPECT_EQ(renderer->GetDirtyFlags(), 0);
    EXPECT_EQ(Canvas().GetEntry(0).color.r, 1.0f);
    EXPECT_EQ(Canvas().GetEntry(0).color.g, 1.0f);
}

TEST_F(CanvasRendererScene, TheDepthOutsideEveryCanvasIsMinusOne)
{
    // Not under the fixture's root, so the test has to destroy it itself.
    GameObject* loose = MakeUIObject("loose", nullptr, {kClassCanvasRenderer});
    EXPECT_EQ(RendererOf(loose)->GetAbsoluteDepth(), -1);
    EXPECT_EQ(RendererOf(loose)->GetCanvas(), nullptr);
    DestroyUIObject(loose);
}

TEST_F(CanvasRendererScene, MovesInAPixelPerfectScreenCanvasAskForNewGeometry)
{
    GameObject* element = MakeElement("element");
    Update();
    Canvas().SetPixelPerfect(true);
    struct Case
    {
        int mode;
        bool told;
    };
    // Pixel-perfect stays on for both cases, so the render mode alone decides whether the element
    // is told.
    for (const Case& c : {Case{UI::kCanvasScreenSpaceOverlay, true}, Case{UI::kCanvasWorldSpace, false}})
    {
        Canvas().SetRenderMode(c.mode);
        // Cleared after the mode change, so only messages caused by the move are compared.
        CanvasMessages().clear();
        // Moved by one unit from wherever it stands, so the position really changes in each case;
        // a fixed target would be no move the second time.
        RectOf(element)->SetLocalPosition(RectOf(element)->GetLocalPosition() + Vector3f(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(CanvasMessagesNamed("OnRectTransformDimensionsChange"),
                  c.told ? std::vector<std::string>{"element OnRectTransformDimensionsChange"}
                         : std::vector<std::string>{})
            << c.mode;
        EXPECT_EQ(RendererOf(element)->GetDirtyFlags() & UI::kCanvasDirtyMatrix, UI::kCanvasDirtyMatrix);
    }
}

TEST_F(CanvasRendererScene, AMasksStencilCopiesTakeTheNextBit)
{
    GameObject* element = MakeElement("element");
    UI::CanvasRenderer* renderer = RendererOf(element);
    Ormel::Material* material = MakeMaterial(kStencilShader);
    renderer->SetMaterial(material, nullptr);
    renderer->SetIsMask(true);
    // The copies are there as soon as a material and the mask state are both set, with no Update
    // needed. The ID is kept to look this copy up again after it has been replaced.
    InstanceID mask = renderer->GetMaskMaterialID();
    InstanceID end = renderer->GetMaskEndMaterialID();
    ASSERT_NE(mask, 0);
    ASSERT_NE(end, 0);
    // The source has _Stencil 1, so the next free bit is 2 and the new value is 1 | 2 = 3. The
    // mask reads only the bit that was there before (1) and writes only its own (2).
    EXPECT_EQ(FloatOf(mask, "_Stencil"), 3.0f);
    EXPECT_EQ(FloatOf(mask, "_StencilWriteMask"), 2.0f);
    EXPECT_EQ(FloatOf(mask, "_StencilReadMask"), 1.0f);
    EXPECT_EQ(FloatOf(mask, "_StencilOp"), 2.0f);
    EXPECT_EQ(FloatOf(end, "_StencilOp"), 1.0f);
    EXPECT_EQ(FloatOf(end, "_ColorMask"), 0.0f);
    EXPECT_EQ(FloatOf(end, "_Stencil"), 3.0f);
    // The end copy reads both bits, 1 | 2 = 3, so it matches only where this mask has written, and
    // it again writes only bit 2, leaving the outer bit alone.
    EXPECT_EQ(FloatOf(end, "_StencilReadMask"), 3.0f);
    EXPECT_EQ(FloatOf(end, "_StencilWriteMask"), 2.0f);
    Object* maskObject = PPtrToObject(mask);
    EXPECT_EQ(maskObject->GetHideFlags(), 13);
    EXPECT_FLOAT_EQ(material->GetFloat(FastPropertyName("_Stencil")), 1.0f) << "the source stays";

    // Without stencil properties only the end copy's two unchecked values are set.
    renderer->SetMaterial(MakeMaterial(kPlainShader), nullptr);
    // The renderer owns its copies: a new material replaces them, and an ID kept from before no
    // longer finds an object.
    EXPECT_EQ(PPtrToObject(mask), nullptr) << "the old copies are destroyed";
    ASSERT_NE(renderer->GetMaskMaterialID(), 0);
    EXPECT_FALSE(dynamic_pptr_cast<Ormel::Material>(PPtrToObject(renderer->GetMaskMaterialID()))
                     ->HasProperty(FastPropertyName("_Stencil")));

    // A material that no longer resolves makes no copies.
    renderer->SetIsMask(false);
    EXPECT_EQ(renderer->GetMaskMaterialID(), 0);
    Ormel::Material* doomed = MakeMaterial(kStencilShader);
    renderer->SetMaterial(doomed, nullptr);
    DestroyObjectHighLevel(doomed);
    renderer->SetIsMask(true);
    EXPECT_EQ(renderer->GetMaskMaterialID(), 0);
    EXPECT_EQ(renderer->GetMaskEndMaterialID(), 0);
}
