/*
 * Feeds the cups screen with made-up cups and a made-up server reply, then prints what each frame
 * read from it. Start fills the screen's Cup and Frames arrays before its Setup, and only then
 * hands over the text from Reply, so the screen has its cups when the ranking arrives. When served
 * is set, Start ends after Setup and the labels are left alone.
 */
#include "game/demo/CupsDemo.h"

#include <string>

#include "game/online/CupFrame.h"
#include "game/online/Tournaments.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Demo
{
brevix::String* CupsDemo::Reply()
{
    std::string series;
    for (int serie = 1; serie <= 5; ++serie)
    {
        // Serie n gets n users, so the row count tells the series apart: serie 1 has only Racer 1
        // at 71.25, serie 5 has Racer 1 to Racer 5 at 71.25 to 75.25. Each serie is an array
        // around one object that holds the users.
        std::string users;
        for (int n = 1; n <= serie; ++n)
            users += std::string(n > 1 ? "," : "") + "{\"userId\":\"d" + std::to_string(n) + "\",\"userName\":\"Racer " +
                     std::to_string(n) + "\",\"time\":" + std::to_string(70 + n) + ".25}";
        series += std::string(serie > 1 ? "," : "") + "[{\"users\":[" + users + "]}]";
    }
    // Both dates put the day first, one with slashes and one with dots. From the current date to
    // the finish date there are 2 days, 2 hours, 40 minutes and 5 seconds for the countdown.
    return brevix::NewStringUtf8("{\"success\":true,\"tournament\":{\"week\":7,\"currentDate\":\"12/05/2015 10:00:00\","
                                 "\"finishDate\":\"14.05.2015 12:40:05\"},\"trace\":3,\"series\":[" +
                                 series + "]}");
}

void CupsDemo::Start()
{
    BREVIX_FRAME(CupsDemo, "Start");
    if (!OrmelEngine::Object::op_Implicit(cups))
        return;
    OrmelEngine::Transform* row = cups->get_transform();
    // Bounded by the child count as well as by five, so GetChild is not asked for a child the row
    // lacks.
    for (int32_t i = 0; i < 5 && i < row->get_childCount(); ++i)
    {
        auto* data = Game::NewObject<Game::CupData>();
        data->id = brevix::NewStringUtf8("T" + std::to_string(i));
        // The names encode cup and slot: cup 0 gets Circuit10 to Circuit13, cup 4 gets Circuit50
        // to Circuit53.
        for (int32_t k = 0; k < 4; ++k)
            (*data->circuit)[k] = brevix::NewStringUtf8("Circuit" + std::to_string(10 * (i + 1) + k));
        (*cups->Cup)[i] = data;
        (*cups->Frames)[i] = row->GetChild(i)->GetComponent<Game::CupFrame>();
    }
    if (OrmelEngine::Object::op_Implicit(finish))
        finish->Setup();
    if (OrmelEngine::Object::op_Implicit(unlock))
        unlock->Setup();
    cups->Setup();
    if (served)
        return;
    cups->GetRankingSuccess(Reply());
    // currentTrack counts from 1 while the circuit array counts from 0, hence the subtraction: a
    // currentTrack of 3 on cup 0 would show Circuit12. Frames without a TextMesh are passed over.
    for (Game::CupFrame* frame : *cups->Frames)
        if (auto* label = frame->GetComponent<OrmelEngine::TextMesh>())
            label->set_text(brevix::NewStringUtf8(
                "Cup " + brevix::ToUtf8(frame->Data->id) + "  serie " + std::to_string(frame->serieNumber) + "  " +
                brevix::ToUtf8((*frame->Data->circuit)[frame->Data->currentTrack - 1]) + "  " +
                std::to_string(frame->currentRanking->get_Count()) + " rows"));
}

BREVIX_DEFINE_CLASS(CupsDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CupsDemo", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("cups", &CupsDemo::cups);
    d.AddField("served", &CupsDemo::served);
    d.AddField("finish", &CupsDemo::finish);
    d.AddField("unlock", &CupsDemo::unlock);
    d.AddMethod<&CupsDemo::Start>("Start", kMethodPrivate);
    d.AddMethod<&CupsDemo::Reply>("Reply");
}
} // namespace Demo
