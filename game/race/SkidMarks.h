#pragma once
// Small ground decals of the race: a piece of skid mark, which follows a sliding wheel while
// attached and removes itself once released (after 3 s, or at its first unseen frame after
// 1 s); a tyre track, a mesh strip that points are appended to, each pair of vertices with its
// own transparency, which goes once released, 5 s old and unseen; the player's blob shadow, laid on the ground under the kart; and objects kept ahead
// of another or on the ground under the player's kart.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Mesh.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
struct Skidmark : OrmelEngine::BrevixBehaviour
{
    static constexpr float kUnseenLifetime = 1.0f;
    static constexpr float kLifetime = 3.0f;

    OrmelEngine::TrailRenderer* trail;
    // When it was released.
    float startCount;

    void Start();
    void Update();
    // Lets the piece fade from now on.
    void Release();
    // The trail's width at both ends.
    void set_scale(float value);
    BREVIX_CLASS(Skidmark)
};

// A strip on the ground in world space: each point adds a pair of vertices across the direction
// of travel, and from the second point on two triangles joining it to the pair before.
struct TireTrack : OrmelEngine::BrevixBehaviour
{
    static constexpr float kUnseenLifetime = 5.0f;
    // The texture runs along the strip by this much per vertex.
    static constexpr float kTextureStep = 0.05f;

    // Half the strip's width.
    float scale;
    OrmelEngine::Mesh* mesh;
    OrmelEngine::MeshFilter* filter;
    // Points appended.
    int32_t meshSize;
    bool isFree;
    // When it was released.
    float startCount;

    void ctor();
    void Awake();
    void Update();
    void AddPoint(OrmelEngine::Vector3 point, OrmelEngine::Vector3 normal, OrmelEngine::Vector3 dir, float alpha);
    // No more points: it may go once old and unseen.
    void Release();
    BREVIX_CLASS(TireTrack)
};

// A shadow that rides under the player's kart.
struct BlobShadow : OrmelEngine::BrevixBehaviour
{
    void Start();
    BREVIX_CLASS(BlobShadow)
};

// A shadow laid on the ground under a kart while its renderer is seen; over a hole it hides.
struct BlobShadowSimple : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* car;

    static OrmelEngine::Vector3 up;

    void Start();
    void LateUpdate();
    void OnBecameVisible();
    void OnBecameInvisible();
    BREVIX_CLASS(BlobShadowSimple)
};

// Keeps 5 units ahead of its target at its own height.
struct FollowObject : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* target;

    void LateUpdate();
    BREVIX_CLASS(FollowObject)
};

// Keeps on the ground under the player's kart.
struct FollowObjectOnGround : OrmelEngine::BrevixBehaviour
{
    void LateUpdate();
    BREVIX_CLASS(FollowObjectOnGround)
};
} // namespace Game
