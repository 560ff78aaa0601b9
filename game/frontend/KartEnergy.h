#pragma once
// The kart's energy in the 3D hub: a row of five batteries, a repair of 40 minutes that starts
// when the hub opens with less than full energy and refills all five units when its deadline
// passes (the deadline survives restarts as UTC text "RepairTime", read back to the second),
// and the energy pop-up that ends a repair at once for 20 diamonds. A "Health" notification
// tells the player when the energy is back.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/System/DateTime.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Sprite;
struct SpriteRenderer;
struct TextMesh;
} // namespace OrmelEngine

namespace Game
{
struct BasicButton;
struct EnergyPopUp;

struct HealthMoto : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kFullHealth = 5;

    static int32_t health;
    static bool InReparation;
    BasicButton* btnRepair;
    EnergyPopUp* energyS;
    OrmelEngine::SpriteRenderer* batery;
    OrmelEngine::Sprite* FillBatery;
    OrmelEngine::GameObject* mnuRepair;
    OrmelEngine::Transform* bateriesContainer;
    OrmelEngine::TextMesh* txTime;
    // In UTC.
    brevix::DateTime repairingTime;
    brevix::TimeSpan remainingTime;
    int32_t PriceDiamonds;
    int32_t TimeMinutes;
    brevix::String* minutes;
    brevix::String* seconds;
    int32_t index;

    void ctor();
    void Start();
    void Update();
    void Fill();
    static void SaveHealth(int32_t value);
    // The stored energy, 5 when absent, kept within 0 to 5.
    static int32_t StoredHealth();
    void FullHealth();
    // The stored deadline's text form and its reading; false for text that names no time.
    static brevix::String* DeadlineText(brevix::DateTime utc);
    static bool ReadDeadline(brevix::String* text, brevix::DateTime& utc);
    BREVIX_CLASS(HealthMoto)

private:
    void StartRepair();
};

struct EnergyPopUp : OrmelEngine::BrevixBehaviour
{
    static constexpr float kSeconds = 0.25f;

    static EnergyPopUp* energy;
    HealthMoto* hMoto;
    BasicButton* btnRepair;
    BasicButton* btnClose;
    OrmelEngine::GameObject* center;
    OrmelEngine::GameObject* bg;
    OrmelEngine::TextMesh* remainingTime;
    OrmelEngine::TextMesh* repairPrice;
    OrmelEngine::SpriteRenderer* _batery;
    OrmelEngine::Transform* bateriesContainer;
    OrmelEngine::Transform* arrow;
    OrmelEngine::Vector3 scale;
    int32_t price;

    void Setup(HealthMoto* bar);
    void OnEnable();
    void Update();
    void Hide();
    static void Die();
    // Opens the registered pop-up (its opening plays as it becomes active); nothing without one.
    static void Show();
    // The pay-and-repair click: message 2 without the diamonds, else the repair and message 0.
    void Repair();
    BREVIX_CLASS(EnergyPopUp)
};
} // namespace Game
