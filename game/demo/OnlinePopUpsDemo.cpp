/*
 * Starts two online screens from a single Start and counts the answers of the first. Each is
 * skipped on its own when its reference is missing, so a scene may hold just one of them.
 */
#include "game/demo/OnlinePopUpsDemo.h"

#include "game/online/ToonUserName.h"
#include "game/online/VersionUpdate.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Demo
{
void OnlinePopUpsDemo::Start()
{
    BREVIX_FRAME(OnlinePopUpsDemo, "Start");
    // The callback is given by name, so Named must stay registered below under that string and
    // without parameters.
    if (OrmelEngine::Object::op_Implicit(picker))
        Game::ToonUserName::Open(picker, Game::Handler<brevix::Action>(StaticClass(), this, "Named", 0));
    if (OrmelEngine::Object::op_Implicit(version))
        version->Setup();
}

void OnlinePopUpsDemo::Named()
{
    ++named;
}

BREVIX_DEFINE_CLASS(OnlinePopUpsDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "OnlinePopUpsDemo",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    // Only the two references go through StoredField; the counter is left out, being run-time
    // state.
    StoredField(d.AddField("picker", &OnlinePopUpsDemo::picker));
    StoredField(d.AddField("version", &OnlinePopUpsDemo::version));
    d.AddField("named", &OnlinePopUpsDemo::named);
    d.AddMethod<&OnlinePopUpsDemo::Start>("Start", kMethodPrivate);
    d.AddMethod<&OnlinePopUpsDemo::Named>("Named", kMethodPrivate);
}
} // namespace Demo
