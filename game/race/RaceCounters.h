#pragma once
// The race HUD's small read-outs beside the clock, each a behaviour on one HUD element: the lap
// count ("/" and the laps, at most 100), the current lap, the last-lap sound, the place as text
// ("3/6") and as a picture, the track's best time, and the coin and diamond counters (at least
// six digits). They read the race state,
// the player's kart and the wallet; the counters change only on their events, the place polls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/ui/MaskableGraphic.h"
#include "scriptapi/ui/Text.h"

namespace Game
{
struct LapsCounter : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kMostLaps = 100;
    OrmelEngine::UI::Text* text;
    void Start();
    BREVIX_CLASS(LapsCounter)
};

struct LapCounter : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::UI::Text* text;
    void Start();
    void OnNewLap(int32_t lap);
    BREVIX_CLASS(LapCounter)
};

struct LastLap : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::AudioSource* lastLapAudio;
    void Start();
    void OnNewLap(int32_t lap);
    BREVIX_CLASS(LastLap)
};

// Needs a text mesh on its object.
struct PositionCounter : OrmelEngine::BrevixBehaviour
{
    // The place last shown, 0 first; -1 before any.
    int32_t lastPos;
    OrmelEngine::TextMesh* text;
    // "/" and the number of karts.
    brevix::String* positions;
    void ctor();
    void Start();
    void Update();
    BREVIX_CLASS(PositionCounter)
};

// The place as a picture, polled twice a second; a change pops the picture.
struct PositionCounterImg : OrmelEngine::BrevixBehaviour
{
    static constexpr float kFirstPoll = 1.0f;
    static constexpr float kPollEvery = 0.5f;
    static constexpr float kPopSeconds = 1.0f;
    int32_t lastPos;
    brevix::Array<OrmelEngine::Texture*>* pos;
    OrmelEngine::Vector3 oScale;
    OrmelEngine::UI::RawImage* image;
    void ctor();
    void Start();
    void Calculate();
    BREVIX_CLASS(PositionCounterImg)
};

// The track's best online time and its holder, when the game server named one.
struct BestTimeText : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::UI::Text* text;
    OrmelEngine::UI::Text* username;
    void Start();
    BREVIX_CLASS(BestTimeText)
};

// A sign and the digits of any 32-bit count.
constexpr size_t kCounterTextSize = 12;

struct MoneyCounter : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::UI::Text* text;
    // The wallet's coins when the race scene started.
    int32_t money;
    // The count as the counters print it: at least six digits, a negative count keeping its sign.
    static brevix::String* CounterText(int32_t value);
    // The same characters written into `buffer`, for a label that shows them (no string made).
    static std::u16string_view WriteCounterText(int32_t value, std::array<char16_t, kCounterTextSize>& buffer);
    void Start();
    void OnGotCoin(OrmelEngine::GameObject* coin);
    void SetMoneyText(int32_t value);
    BREVIX_CLASS(MoneyCounter)
};

struct DiamondCounter : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::UI::Text* text;
    void Start();
    void OnGotDiamond(int32_t count, OrmelEngine::GameObject* diamond);
    void Change();
    BREVIX_CLASS(DiamondCounter)
};
} // namespace Game
