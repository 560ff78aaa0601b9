/*
 * Fills the race HUD's small read-outs from the race state, the player's kart and the wallet. The
 * lap, coin and diamond behaviours subscribe in Start and redraw in their handlers, while the two
 * place behaviours poll and redraw only when the place differs from the last one shown. The lap
 * total and the best time are written once. The subscribing behaviours for laps and diamonds need
 * GM::mainCar to be set by the time their Start runs. Coins and diamonds share one formatter,
 * which writes into a buffer on the caller's stack.
 */
#include "game/race/RaceCounters.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/Chronometer.h"
#include "game/race/GM.h"
#include "game/online/Tournaments.h"
#include "game/save/Money.h"
#include "platform/tween/LeanTween.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Game
{
namespace
{
// Plain digits without padding, for laps and places: 7 gives "7", where the coin counter would
// give "000007".
brevix::String* CounterDecimal(int32_t value)
{
    return brevix::NewStringUtf8(std::to_string(value));
}
} // namespace

void LapsCounter::Start()
{
    // Held between 0 and 100: 150 laps show as "/100" and -2 as "/0". The total is read only here,
    // so a later change of GM::laps does not reach the label.
    int32_t laps = GM::laps < 0 ? 0 : (GM::laps > kMostLaps ? kMostLaps : GM::laps);
    brevix::NotNull(text)->set_text(brevix::NewStringUtf8("/" + std::to_string(laps)));
}

void LapCounter::Start()
{
    // The handler is looked up by name and parameter count, so OnNewLap must stay registered below
    // with its one parameter.
    Subscribe(brevix::NotNull(GM::mainCar)->newLap, Handler<NewLap>(StaticClass(), this, "OnNewLap", 1));
}

void LapCounter::OnNewLap(int32_t lap)
{
    // Crossing the line at the end of the last lap starts a lap the race does not hold: the
    // counter stays on the last one ("3/3", not "4/3") while the finish plays.
    if (GM::laps > 0 && lap > GM::laps)
        lap = GM::laps;
    // When GM::laps is 0 or less there is no last lap to hold to, and the lap number is shown as
    // it comes.
    Chronometer::ForceText(text, CounterDecimal(lap));
}

void LastLap::Start()
{
    Subscribe(brevix::NotNull(GM::mainCar)->newLap, Handler<NewLap>(StaticClass(), this, "OnNewLap", 1));
}

void LastLap::OnNewLap(int32_t lap)
{
    // Plays only on an exact match: with three laps, the event for lap 3 plays it and the one for
    // lap 4 does not.
    if (lap == GM::laps)
        brevix::NotNull(lastLapAudio)->Play();
}

void PositionCounter::ctor()
{
    // No real place equals -1, so the first poll writes the label even when the kart is in place
    // 0.
    lastPos = -1;
}

void PositionCounter::Start()
{
    text = GetComponent<OrmelEngine::TextMesh>();
    // Counted once, so the part after the slash stays the same for the whole race.
    positions = brevix::NewStringUtf8("/" + std::to_string(brevix::NotNull(GM::cars)->Count()));
}

// Runs every frame, but makes new strings only when the place changes. Places count from 0: place
// 2 among six karts shows "3/6".
void PositionCounter::Update()
{
    int32_t place = GM::GetPosition(GM::mainCar);
    if (place == lastPos)
        return;
    lastPos = place;
    brevix::NotNull(text)->set_text(brevix::Strings::Concat(CounterDecimal(place + 1), positions));
}

void PositionCounterImg::ctor()
{
    // As for the text counter, makes the first poll set a picture whatever the place is.
    lastPos = -1;
}

void PositionCounterImg::Start()
{
    pos = GM::positionImages;
    // The resting scale, kept before any pop changes it; each pop starts from it.
    oScale = get_transform()->get_localScale();
    // Called by name, so Calculate must stay registered under it. The first call comes after one
    // second, then one every half second.
    InvokeRepeating(brevix::Intern(u"Calculate"), kFirstPoll, kPollEvery);
}

void PositionCounterImg::Calculate()
{
    int32_t place = GM::GetPosition(GM::mainCar);
    if (place == lastPos)
        return;
    lastPos = place;
    int32_t last = brevix::NotNull(pos)->Count() - 1;
    // A place outside the table takes the nearest picture: with six pictures, place 7 shows the
    // one at index 5.
    brevix::NotNull(image)->set_texture(At(pos, place < 0 ? 0 : (place > last ? last : place)));
    OrmelEngine::GameObject* picture = get_gameObject();
    // A pop may still be running from the last change. It is cancelled first and the scale put
    // back after, otherwise the new pop would start from a half-swung size.
    Tween::LeanTween::cancel(picture);
    Tween::LeanTween::update();
    get_transform()->set_localScale(oScale);
    // The punch easing swings the scale and returns to where it began, so the picture ends at
    // `oScale` again.
    Tween::LeanTween::scale(picture, oScale * 0.5f, kPopSeconds)->setEase(Tween::LeanTweenType::punch);
}

void BestTimeText::Start()
{
    UserRanking* best = CupsManager::get_InfoTrack()->BestRanking;
    // Without a record both labels keep the text they already have.
    if (best == nullptr)
        return;
    brevix::NotNull(text)->set_text(Chronometer::GetTimeString(best->time));
    brevix::NotNull(username)->set_text(best->name);
}

// Returns a view into `buffer`, not terminated by a zero, which holds only as long as the caller's
// buffer does.
std::u16string_view MoneyCounter::WriteCounterText(int32_t value, std::array<char16_t, kCounterTextSize>& buffer)
{
    // Widened before the sign is dropped, because the magnitude of -2147483648 does not fit in 32
    // bits.
    long long magnitude = std::llabs(static_cast<long long>(value));
    // One more than the buffer, for the zero snprintf puts at the end.
    char digits[kCounterTextSize + 1];
    // The sign is printed apart from the padded digits so that it takes none of the six places: 42
    // gives "000042" and -42 gives "-000042".
    int written = std::snprintf(digits, sizeof(digits), "%s%06lld", value < 0 ? "-" : "", magnitude);
    // A failed print gives an empty view. The longest result, "-2147483648", has 11 characters and
    // fits.
    size_t count = written < 0 ? 0 : std::min(static_cast<size_t>(written), kCounterTextSize);
    std::copy(digits, digits + count, buffer.begin());
    return std::u16string_view(buffer.data(), count);
}

// The variant for callers that need a string object; the labels here use the buffer directly.
brevix::String* MoneyCounter::CounterText(int32_t value)
{
    std::array<char16_t, kCounterTextSize> buffer;
    return brevix::NewString(WriteCounterText(value, buffer));
}

void MoneyCounter::Start()
{
    // Read once as the base, to which the coins of this race are added.
    money = Money::get_GameMoney();
    SetMoneyText(money);
    Subscribe(GM::GotCoin, Handler<brevix::ActionOf<OrmelEngine::GameObject*>>(StaticClass(), this, "OnGotCoin", 1));
}

void MoneyCounter::OnGotCoin(OrmelEngine::GameObject* coin)
{
    // Worked out afresh from the kart's own count, not added up per event: a base of 500 and 12
    // coins show "000512". The coin passed in plays no part.
    SetMoneyText(brevix::NotNull(GM::mainCar)->get_primaryCoin() + money);
}

void MoneyCounter::SetMoneyText(int32_t value)
{
    std::array<char16_t, kCounterTextSize> buffer;
    Chronometer::ForceCharacters(text, WriteCounterText(value, buffer));
}

void DiamondCounter::Start()
{
    // Both events come from the player's kart and both end in Change, which reads the wallet
    // again.
    Car* player = brevix::NotNull(GM::mainCar);
    Subscribe(player->_gotSecondaryCoin,
              Handler<brevix::ActionOf2<int32_t, OrmelEngine::GameObject*>>(StaticClass(), this, "OnGotDiamond", 2));
    Subscribe(player->_changeSecondaryCoin, Handler<brevix::Action>(StaticClass(), this, "Change", 0));
    // Shows the present count at once, since the events come only with a later change.
    Change();
}

// The arguments are there to match the event's signature; the number shown comes from the wallet.
void DiamondCounter::OnGotDiamond(int32_t count, OrmelEngine::GameObject* diamond)
{
    Change();
}

void DiamondCounter::Change()
{
    std::array<char16_t, kCounterTextSize> buffer;
    Chronometer::ForceCharacters(text, MoneyCounter::WriteCounterText(Money::get_GameDiamonds(), buffer));
}

BREVIX_DEFINE_CLASS(LapsCounter, OrmelEngine::BrevixBehaviour, kGameImage, "", "LapsCounter", brevix::kTypePublic)
{
    d.AddField("text", &LapsCounter::text);
    d.AddMethod<&LapsCounter::Start>("Start", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(LapCounter, OrmelEngine::BrevixBehaviour, kGameImage, "", "LapCounter", brevix::kTypePublic)
{
    d.AddField("text", &LapCounter::text);
    d.AddMethod<&LapCounter::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&LapCounter::OnNewLap>("OnNewLap", brevix::kMethodPublic, {"lap"});
}

BREVIX_DEFINE_CLASS(LastLap, OrmelEngine::BrevixBehaviour, kGameImage, "", "LastLap", brevix::kTypePublic)
{
    d.AddField("lastLapAudio", &LastLap::lastLapAudio);
    d.AddMethod<&LastLap::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&LastLap::OnNewLap>("OnNewLap", brevix::kMethodPublic, {"lap"});
}

BREVIX_DEFINE_CLASS(PositionCounter, OrmelEngine::BrevixBehaviour, kGameImage, "", "PositionCounter", brevix::kTypePublic)
{
    using Self = PositionCounter;
    d.AddField("lastPos", &Self::lastPos);
    d.AddField("text", &Self::text);
    d.AddField("positions", &Self::positions);
    // Registers the constructor that sets `lastPos` to -1, on which the first write of the label
    // depends.
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(PositionCounterImg, OrmelEngine::BrevixBehaviour, kGameImage, "", "PositionCounterImg",
                    brevix::kTypePublic)
{
    using Self = PositionCounterImg;
    d.AddField("lastPos", &Self::lastPos);
    d.AddField("pos", &Self::pos);
    d.AddField("oScale", &Self::oScale);
    d.AddField("image", &Self::image);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
    // The name has to match the text given to InvokeRepeating in Start.
    d.AddMethod<&Self::Calculate>("Calculate", brevix::kMethodPublic);
}

BREVIX_DEFINE_CLASS(BestTimeText, OrmelEngine::BrevixBehaviour, kGameImage, "", "BestTimeText", brevix::kTypePublic)
{
    d.AddField("text", &BestTimeText::text);
    d.AddField("username", &BestTimeText::username);
    d.AddMethod<&BestTimeText::Start>("Start", brevix::kMethodPrivate);
}

BREVIX_DEFINE_CLASS(MoneyCounter, OrmelEngine::BrevixBehaviour, kGameImage, "", "MoneyCounter", brevix::kTypePublic)
{
    using Self = MoneyCounter;
    d.AddField("text", &Self::text);
    d.AddField("money", &Self::money);
    // Only the string form is registered for scripts; WriteCounterText, with its buffer and view,
    // is for C++ callers.
    d.AddMethod<&Self::CounterText>("CounterText", brevix::kMethodPublic, {"value"});
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Self::OnGotCoin>("OnGotCoin", brevix::kMethodPrivate, {"coin"});
    d.AddMethod<&Self::SetMoneyText>("SetMoneyText", brevix::kMethodPublic, {"value"});
}

BREVIX_DEFINE_CLASS(DiamondCounter, OrmelEngine::BrevixBehaviour, kGameImage, "", "DiamondCounter", brevix::kTypePublic)
{
    using Self = DiamondCounter;
    d.AddField("text", &Self::text);
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
    // The two parameters match the count of 2 given when Start builds the handler.
    d.AddMethod<&Self::OnGotDiamond>("OnGotDiamond", brevix::kMethodPrivate, {"count", "diamond"});
    d.AddMethod<&Self::Change>("Change", brevix::kMethodPublic);
}
} // namespace Game
