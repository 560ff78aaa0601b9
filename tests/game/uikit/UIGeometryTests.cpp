// Widget geometry: the copy in the panel's space, with one unit normal and tangent for the
// whole widget, written to a draw call's streams only once transformed.
#include <gtest/gtest.h>

#include <cmath>

#include "game/uikit/UIGeometry.h"
#include "scriptapi/Math/Quaternion.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace
{
using OrmelEngine::Matrix4x4;
using OrmelEngine::Quaternion;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

void ExpectVector(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

void FillQuad(Game::UIGeometry* geometry)
{
    const Vector3 corners[4] = {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        geometry->verts->Add(corners[i]);
        geometry->uvs->Add(Vector2{static_cast<float>(i), 0});
        geometry->cols->Add(OrmelEngine::Color32{static_cast<uint8_t>(i), 0, 0, 255});
    }
}

struct Streams
{
    Game::BetterList<Vector3>* v = Game::BetterList<Vector3>::Create();
    Game::BetterList<Vector2>* u = Game::BetterList<Vector2>::Create();
    Game::BetterList<OrmelEngine::Color32>* c = Game::BetterList<OrmelEngine::Color32>::Create();
    Game::BetterList<Vector3>* n = Game::BetterList<Vector3>::Create();
    Game::BetterList<Vector4>* t = Game::BetterList<Vector4>::Create();
};
} // namespace

TEST(UIGeometry, AnEmptyOrUntransformedGeometryWritesNothing)
{
    Game::UIGeometry* geometry = Game::UIGeometry::Create();
    EXPECT_FALSE(geometry->get_hasVertices());
    EXPECT_FALSE(geometry->get_hasTransformed());
    geometry->ApplyTransform(Matrix4x4::get_identity());
    EXPECT_EQ(geometry->mRtpVerts->size, 0);
    Streams streams;
    geometry->WriteToBuffers(streams.v, streams.u, streams.c, streams.n, streams.t);
    EXPECT_EQ(streams.v->size, 0);

    FillQuad(geometry);
    geometry->ApplyTransform(Matrix4x4::get_identity());
    EXPECT_TRUE(geometry->get_hasTransformed());
    // Refilled without a transform: the copy no longer matches and nothing is written.
    geometry->Clear();
    EXPECT_EQ(geometry->verts->buffer->Count(), 32) << "clearing keeps the storage";
    FillQuad(geometry);
    EXPECT_TRUE(geometry->get_hasVertices());
    EXPECT_FALSE(geometry->get_hasTransformed());
    geometry->WriteToBuffers(streams.v, streams.u, streams.c, nullptr, nullptr);
    EXPECT_EQ(streams.v->size, 0);
}

TEST(UIGeometry, AWidgetTurnedAboutZGetsATurnedTangentAndTheSameNormal)
{
    Game::UIGeometry* geometry = Game::UIGeometry::Create();
    FillQuad(geometry);
    // Turned 90 degrees about z, scaled by 3 and moved by (10, 20, 0).
    const Matrix4x4 widgetToPanel =
        Matrix4x4::TRS(Vector3{10, 20, 0}, Quaternion::Euler(0, 0, 90), Vector3{3, 3, 3});
    geometry->ApplyTransform(widgetToPanel);
    ASSERT_TRUE(geometry->get_hasTransformed());
    ExpectVector(geometry->mRtpNormal, {0, 0, -1}, "normal");
    ExpectVector(Vector3{geometry->mRtpTan.x, geometry->mRtpTan.y, geometry->mRtpTan.z}, {0, 1, 0}, "tangent");
    EXPECT_EQ(geometry->mRtpTan.w, -1.0f);
    // Positions carry the scale: (2, 0) becomes (10, 26).
    ExpectVector((*geometry->mRtpVerts->buffer)[3], {10, 26, 0}, "corner");

    Streams streams;
    geometry->WriteToBuffers(streams.v, streams.u, streams.c, streams.n, streams.t);
    geometry->WriteToBuffers(streams.v, streams.u, streams.c, streams.n, streams.t);
    for (int32_t size : {streams.v->size, streams.u->size, streams.c->size, streams.n->size, streams.t->size})
        EXPECT_EQ(size, 8);
    EXPECT_EQ((*streams.u->buffer)[6].x, 2.0f);
    EXPECT_EQ((*streams.c->buffer)[7].r, 3);
    ExpectVector((*streams.n->buffer)[5], {0, 0, -1}, "every vertex's normal");

    // An empty refill keeps the last normal and tangent.
    geometry->Clear();
    geometry->ApplyTransform(Matrix4x4::get_identity());
    EXPECT_NEAR(geometry->mRtpTan.y, 1.0f, 1e-5f);
}
// Widgets written one after another into streams that already hold elements and grow on the
// way hold every element in order; a geometry whose source list has no storage raises as an
// element-by-element write does, after the elements before it.
TEST(UIGeometry, WritesAppendInOrderAcrossGrowthAndAShortSourceRaises)
{
    Streams streams;
    for (int i = 0; i < 30; ++i)
    {
        streams.v->Add(Vector3{-1, -1, -1});
        streams.u->Add(Vector2{-1, -1});
        streams.c->Add(OrmelEngine::Color32{9, 9, 9, 9});
    }
    for (int w = 0; w < 9; ++w)
    {
        Game::UIGeometry* geometry = Game::UIGeometry::Create();
        FillQuad(geometry);
        geometry->ApplyTransform(Matrix4x4::TRS(Vector3{static_cast<float>(w), 0, 0}, Quaternion::get_identity(),
                                                Vector3{1, 1, 1}));
        geometry->WriteToBuffers(streams.v, streams.u, streams.c, nullptr, nullptr);
    }
    ASSERT_EQ(streams.v->size, 66);
    ASSERT_EQ(streams.u->size, 66);
    ASSERT_EQ(streams.c->size, 66);
    EXPECT_EQ(streams.v->buffer->Count(), 128) << "grown by doubling, as adds grow";
    EXPECT_EQ((*streams.v->buffer)[29].x, -1.0f);
    for (int w = 0; w < 9; ++w)
        for (int corner = 0; corner < 4; ++corner)
        {
            const int32_t at = 30 + w * 4 + corner;
            const float cornerX[4] = {0, 0, 2, 2};
            EXPECT_EQ((*streams.v->buffer)[at].x, cornerX[corner] + static_cast<float>(w)) << at;
            EXPECT_EQ((*streams.u->buffer)[at].x, static_cast<float>(corner)) << at;
            EXPECT_EQ((*streams.c->buffer)[at].r, corner) << at;
        }

    // Texture coordinates without storage, then fewer of them than the positions' 33.
    Game::UIGeometry* broken = Game::UIGeometry::Create();
    FillQuad(broken);
    broken->ApplyTransform(Matrix4x4::get_identity());
    broken->uvs = Game::BetterList<Vector2>::Create();
    EXPECT_THROW(broken->WriteToBuffers(streams.v, streams.u, streams.c, nullptr, nullptr), brevix::ScriptException);
    EXPECT_EQ(streams.v->size, 67) << "the first position went in before the missing texture coordinate";
    EXPECT_EQ(streams.u->size, 66);
    Game::UIGeometry* longer = Game::UIGeometry::Create();
    for (int i = 0; i < 33; ++i)
        longer->verts->Add(Vector3{static_cast<float>(i), 0, 0});
    for (int i = 0; i < 32; ++i)
        longer->uvs->Add(Vector2{static_cast<float>(i), 0});
    for (int i = 0; i < 64; ++i)
        longer->cols->Add(OrmelEngine::Color32{1, 2, 3, 4});
    longer->ApplyTransform(Matrix4x4::get_identity());
    EXPECT_THROW(longer->WriteToBuffers(streams.v, streams.u, streams.c, nullptr, nullptr), brevix::ScriptException);
    EXPECT_EQ(streams.u->size, 66 + 32) << "every texture coordinate the list holds went in";
    EXPECT_EQ(streams.v->size, 67 + 33);
}
} // namespace uikittest
