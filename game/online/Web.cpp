#include "game/online/Web.h"

#include <string>

#include "game/GameScripts.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/WebRequest/WWW.h"
#include "scriptapi/WebRequest/WWWForm.h"

namespace Game
{
brevix::String* Web::serverAddress = nullptr;
Web* Web::Traveler = nullptr;
brevix::ActionOf<brevix::String*>* Web::GetRankingSuccess = nullptr;
brevix::ActionOf<brevix::String*>* Web::GetRankingFail = nullptr;

void Web::Awake()
{
    Traveler = this;
}

void Web::OnDestroy()
{
    if (Traveler == this)
        Traveler = nullptr;
}

void Web::GetRanking(int32_t week, int32_t serie, int32_t page, int32_t limit)
{
    if (Traveler == nullptr)
        return;
    Traveler->StartCoroutine(Traveler->PostRanking(week, serie, page, limit).AsEnumerator());
}

brevix::Enumerator Web::PostRanking(int32_t week, int32_t serie, int32_t page, int32_t limit)
{
    if (serverAddress == nullptr || serverAddress->length == 0)
    {
        Raise(GetRankingFail, brevix::Intern(u"No game server is configured"));
        co_return;
    }
    OrmelEngine::WWWForm* form = OrmelEngine::WWWForm::Create();
    form->AddField(brevix::Intern(u"week"), week);
    form->AddField(brevix::Intern(u"serie"), serie);
    form->AddField(brevix::Intern(u"page"), page);
    form->AddField(brevix::Intern(u"limit"), limit);
    auto* www =
        OrmelEngine::WWW::Create(brevix::NewStringUtf8(brevix::ToUtf8(serverAddress) + kRankingPath), form);
    co_yield www;
    brevix::String* error = www->get_error();
    if (error != nullptr && error->length != 0)
    {
        www->Dispose();
        Raise(GetRankingFail, error);
        co_return;
    }
    brevix::Array<uint8_t>* bytes = www->get_bytes();
    if (bytes != nullptr && bytes->Count() > kMaxReplyBytes)
    {
        www->Dispose();
        Raise(GetRankingFail, brevix::NewStringUtf8("The ranking reply of " + std::to_string(bytes->Count()) +
                                                    " bytes is larger than a ranking can be"));
        co_return;
    }
    brevix::String* reply = www->get_text();
    www->Dispose();
    Raise(GetRankingSuccess, reply);
}

BREVIX_DEFINE_CLASS(Web, OrmelEngine::BrevixBehaviour, kGameImage, "", "Web", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Web;
    d.AddStaticField("serverAddress", &Self::serverAddress);
    d.AddStaticField("Traveler", &Self::Traveler);
    d.AddStaticField("GetRankingSuccess", &Self::GetRankingSuccess);
    d.AddStaticField("GetRankingFail", &Self::GetRankingFail);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::GetRanking>("GetRanking", kMethodPublic, {"week", "serie", "page", "limit"});
    d.AddMethod<&Self::PostRanking>("PostRanking", kMethodPrivate, {"week", "serie", "page", "limit"});
}
} // namespace Game
