#pragma once
// When a computer-driven kart fires the power-up it holds: one it uses on itself as soon as it
// may; one it throws or drops at once when no other kart is within 1 to 5 units, and otherwise
// only once a kart is ahead of it (a thrown item) or behind it (a dropped one) by more than
// 0.975 units along its driving direction. Enabled exactly while its kart is computer-driven.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct Car;

struct AIPowerUpUsage : OrmelEngine::BrevixBehaviour
{
    Car* car;

    void Awake();
    void OnDestroy();
    void Update();
    void SetAI(bool ai);
    BREVIX_CLASS(AIPowerUpUsage)
};
} // namespace Game
