#include "game/race/EndScreens.h"

#include "game/GameScripts.h"
#include "game/race/GM.h"

namespace Game
{
namespace
{
template <class Screen>
brevix::Action* EndScreenHandler(Screen* screen, const char* method)
{
    return Handler<brevix::Action>(Screen::StaticClass(), screen, method, 0);
}

// A result panel waits for the score hidden and shows itself when it comes.
template <class Panel>
void ResultPanelWaitsForScore(Panel* panel)
{
    Subscribe(GM::EndScore, EndScreenHandler(panel, "OnEndScore"));
    panel->get_gameObject()->SetActive(false);
}

template <class Panel>
void ResultPanelStopsWaiting(Panel* panel)
{
    Unsubscribe(GM::EndScore, EndScreenHandler(panel, "OnEndScore"));
}
} // namespace

void EndGameGUI::Setup() { ResultPanelWaitsForScore(this); }
void EndGameGUI::OnDestroy() { ResultPanelStopsWaiting(this); }
void EndGameGUI::OnEndScore() { get_gameObject()->SetActive(true); }

void EndLeagueGUI::Setup() { ResultPanelWaitsForScore(this); }
void EndLeagueGUI::OnDestroy() { ResultPanelStopsWaiting(this); }
void EndLeagueGUI::OnEndScore() { get_gameObject()->SetActive(true); }

void RankingGUI::Setup()
{
    Subscribe(GM::EndRace, EndScreenHandler(this, "OnEndrace"));
    get_gameObject()->SetActive(false);
}

void RankingGUI::OnDestroy()
{
    Unsubscribe(GM::EndRace, EndScreenHandler(this, "OnEndrace"));
}

void RankingGUI::OnEndrace()
{
    Invoke(brevix::Intern(u"End"), kWaitSeconds);
}

void RankingGUI::End()
{
    OnComplete();
}

void RankingGUI::OnComplete()
{
    get_gameObject()->SetActive(false);
    Raise(GM::EndScore);
}

BREVIX_DEFINE_CLASS(EndGameGUI, OrmelEngine::BrevixBehaviour, kGameImage, "", "EndGameGUI", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = EndGameGUI;
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnEndScore>("OnEndScore", kMethodPublic);
}

BREVIX_DEFINE_CLASS(EndLeagueGUI, OrmelEngine::BrevixBehaviour, kGameImage, "", "EndLeagueGUI", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = EndLeagueGUI;
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnEndScore>("OnEndScore", kMethodPublic);
}

BREVIX_DEFINE_CLASS(RankingGUI, OrmelEngine::BrevixBehaviour, kGameImage, "", "RankingGUI", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = RankingGUI;
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::OnEndrace>("OnEndrace", kMethodPublic);
    d.AddMethod<&Self::End>("End", kMethodPublic);
    d.AddMethod<&Self::OnComplete>("OnComplete", kMethodPublic);
}
} // namespace Game
