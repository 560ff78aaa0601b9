#pragma once
// A demonstration of the encrypted preferences: counts the collisions of its object under
// "cpp_test_hits_" + id, encrypted and (beside it, under the plain key) in the clear, and
// shows the count in the first 3D text on the object or its children.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Physics/Collision.h"

namespace Game
{
struct HitManager : OrmelEngine::BrevixBehaviour
{
    brevix::String* id;
    int32_t hits;
    OrmelEngine::TextMesh* myTextMesh;

    void ctor();
    void Start();
    brevix::String* getPrefKey();
    void SetHits(int32_t value);
    void OnCollisionEnter(OrmelEngine::Collision* collision);
    void Save();
    BREVIX_CLASS(HitManager)
};
} // namespace Game
