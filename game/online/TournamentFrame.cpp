// The open tournament's circuit frames: each shows its circuit's picture (or the picture of a
// circuit being built, which cannot be tapped), its stars and its best-place badge; a tap
// launches the circuit's race half a second later through the circuit loader.
#include "game/GameScripts.h"
#include "game/framework/PlaySound.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/Swipe.h"
#include "game/online/TournamentScreen.h"
#include "game/online/Tournaments.h"
#include "game/race/LoadCircuit.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Texture.h"

namespace Game
{
namespace tournament_frame_detail
{
bool Present(OrmelEngine::Object* object) { return OrmelEngine::Object::op_Implicit(object); }

void Enable(OrmelEngine::Renderer* renderer, bool enabled)
{
    if (Present(renderer))
        renderer->set_enabled(enabled);
}
} // namespace tournament_frame_detail

namespace tfd = tournament_frame_detail;

// The material lets go of the texture before it is unloaded, so it is not left pointing at a freed
// asset. Only a picture loaded by this frame is ever in `imag`; the shared under-construction
// texture is not, and so is never unloaded here. Calling it again is harmless, since `imag` is
// null by then.
void Frame::Unload()
{
    if (tfd::Present(frame))
        frame->get_material()->set_mainTexture(nullptr);
    if (tfd::Present(imag))
        OrmelEngine::Resources::UnloadAsset(imag);
    imag = nullptr;
}

// Can be called again for another tournament: the previous picture is released first.
// `lastTournament` must already be the tournament being opened.
void Frame::Configure(brevix::String* name, OrmelEngine::Texture* underConstruction,
                      brevix::Array<OrmelEngine::Texture*>* positions)
{
    Unload();
    brevix::String* circuit = name != nullptr ? name : brevix::EmptyString();
    // An empty name stands for a frame past the tournament's circuits: it has no picture.
    imag = circuit->length > 0 ? OrmelEngine::Resources::Load<OrmelEngine::Texture2D>(
                                       brevix::Strings::Concat(brevix::Intern(u"Textures/Levels/"), circuit))
                                 : nullptr;
    nameL = circuit;

    TournamentDesc* tournament = TournamentControl::lastTournament;
    // The place is saved under tournament name, circuit name and "P", so "Cup" and "Oval" give
    // "CupOvalP". The same circuit therefore keeps a separate place in each tournament.
    brevix::String* key =
        brevix::Strings::Concat(tournament != nullptr ? tournament->name : brevix::EmptyString(), nameL, brevix::Intern(u"P"));
    int32_t badges = positions != nullptr ? positions->Count() : 0;
    if (GhostPrefs::HasKey(key))
    {
        // Places count from 0 for the best. With four badges, place 6 is held to badge 3. With no
        // badges the result is -1, which is why the array is read only when `badges` is above
        // zero.
        int32_t place = GhostPrefs::GetInt(key, 5);
        // A place outside the badges shows the badge at that end; without badges none shows.
        int32_t badge = place < 0 ? 0 : place > badges - 1 ? badges - 1 : place;
        if (tfd::Present(position))
        {
            if (badges > 0)
                position->get_material()->set_mainTexture((*positions)[badge]);
            position->set_enabled(badges > 0);
        }
        // The stars add up: place 0 lights all three, place 1 the first two, place 2 only the
        // first. Place 3 and beyond, or a negative one, lights none.
        tfd::Enable(star1, place >= 0 && place <= 2);
        tfd::Enable(star2, place >= 0 && place <= 1);
        tfd::Enable(star3, place == 0);
    }
    else
        for (OrmelEngine::Renderer* piece : {position, star1, star2, star3})
            tfd::Enable(piece, false);

    BasicButton* button = buttonFrame;
    // Covers both an empty name and a picture that could not be loaded. The tap is removed as well
    // as blocked, because an earlier Configure may have left a handler on the button.
    if (!tfd::Present(imag))
    {
        if (tfd::Present(frame))
            frame->get_material()->set_mainTexture(underConstruction);
        if (tfd::Present(button))
        {
            button->onClick = nullptr;
            button->block = true;
        }
        return;
    }
    if (tfd::Present(frame))
        frame->get_material()->set_mainTexture(imag);
    if (tfd::Present(button))
    {
        // Assigned and not added, so configuring the frame again does not make one tap run OnClick
        // twice.
        button->onClick = Handler<brevix::Action>(StaticClass(), this, "OnClick", 0);
        button->block = false;
    }
}

// `cantSelect` is static and so shared by all frames: after the first tap no other circuit can be
// chosen until loadLevelFrame clears it.
void Frame::OnClick()
{
    if (cantSelect || Swipe::BlockSwipe)
        return;
    OrmelEngine::Transform* holder = brevix::NotNull(frame)->get_transform()->get_parent();
    if (tfd::Present(holder))
        Tween::iTween::PunchScale(holder->get_gameObject(), Tween::Options({{"x", brevix::BoxValue(1.0f)},
                                                                            {"y", brevix::BoxValue(1.0f)},
                                                                            {"islocal", brevix::BoxValue(true)}}));
    cantSelect = true;
    PlaySound::Play(brevix::Intern(u"ButtonGeneric"));
    // The owner is found by climbing the scene: picture, holder, then the set that carries
    // TournamentFrame. That nesting is required, as the launch goes through the owner.
    OrmelEngine::Transform* set = tfd::Present(holder) ? holder->get_parent() : nullptr;
    TournamentFrame* owner = tfd::Present(set) ? set->GetComponent<TournamentFrame>() : nullptr;
    brevix::NotNull(owner)->WaitLoadLevel(nameL);
}

// Must run before the set is shown or hidden, since TournamentControl reaches the animation
// through `anim`.
void TournamentFrame::SetUp()
{
    anim = GetComponent<ShowAndHideAnim>();
}

// Walks the frames, not the circuits, so leftover frames are reset too. With 4 circuits and 5
// frames, the fifth gets an empty name and turns into an untappable one.
void TournamentFrame::Configure(brevix::Array<CircuitDesc*>* circuits, OrmelEngine::Texture* underConstruction,
                                brevix::Array<OrmelEngine::Texture*>* positions)
{
    int32_t count = circuits != nullptr ? circuits->Count() : 0;
    if (frames != nullptr)
        for (int32_t i = 0; i < frames->Count(); ++i)
        {
            CircuitDesc* circuit = i < count ? (*circuits)[i] : nullptr;
            if (Frame* frame = (*frames)[i])
                frame->Configure(circuit != nullptr ? circuit->name : brevix::EmptyString(), underConstruction, positions);
        }
    get_gameObject()->SetActive(true);
}

void TournamentFrame::WaitLoadLevel(brevix::String* level)
{
    // A call made by name carries no argument, so the level waits in this field until
    // loadLevelFrame reads it.
    levelToLoad = level;
    Invoke(brevix::Intern(u"loadLevelFrame"), Frame::kLaunchDelay);
}

void TournamentFrame::loadLevelFrame()
{
    // The flag is static and outlives this set, so without the reset the frames would go on
    // refusing taps after the launch.
    Frame::cantSelect = false;
    MainMenu::Echo = true;
    LoadCircuit::Show(levelToLoad, nullptr);
}

// Frame is a plain serialisable object held in the set's array, not a behaviour. It has no Invoke
// of its own, which is why the delayed launch is handed to TournamentFrame.
BREVIX_DEFINE_CLASS(Frame, brevix::Object, kGameImage, "", "Frame", brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = Frame;
    d.AddField("buttonFrame", &Self::buttonFrame);
    d.AddField("frame", &Self::frame);
    d.AddField("position", &Self::position);
    d.AddField("star1", &Self::star1);
    d.AddField("star2", &Self::star2);
    d.AddField("star3", &Self::star3);
    d.AddField("imag", &Self::imag, kFieldPrivate | kFieldNotSerialized);
    d.AddField("nameL", &Self::nameL, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("cantSelect", &Self::cantSelect);
    d.AddMethod<&Self::Configure>("Configure", kMethodPublic, {"name", "underConstruction", "positions"});
    d.AddMethod<&Self::Unload>("Unload");
    d.AddMethod<&Self::OnClick>("OnClick");
}

BREVIX_DEFINE_CLASS(TournamentFrame, OrmelEngine::BrevixBehaviour, kGameImage, "", "TournamentFrame", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TournamentFrame;
    d.AddField("frames", &Self::frames);
    d.AddField("anim", &Self::anim, kFieldPrivate | kFieldNotSerialized);
    d.AddField("levelToLoad", &Self::levelToLoad, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::SetUp>("SetUp");
    d.AddMethod<&Self::Configure>("Configure", kMethodPublic, {"circuits", "underConstruction", "positions"});
    d.AddMethod<&Self::WaitLoadLevel>("WaitLoadLevel", kMethodPublic, {"level"});
    // Registered under the name that WaitLoadLevel passes to Invoke.
    d.AddMethod<&Self::loadLevelFrame>("loadLevelFrame");
}
} // namespace Game
