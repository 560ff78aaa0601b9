#include "game/race/RaceTypes.h"

#include "game/GameScripts.h"

namespace Game
{
BREVIX_DEFINE_DELEGATE(NewLap, kGameImage, "", "NewLap")
BREVIX_DEFINE_DELEGATE(ActivateTurbo, kGameImage, "", "ActivateTurbo")
BREVIX_DEFINE_DELEGATE(DeactivateTurbo, kGameImage, "", "DeactivateTurbo")
BREVIX_DEFINE_DELEGATE(OnUsePowerUp, kGameImage, "", "OnUsePowerUp")
BREVIX_DEFINE_DELEGATE(HardCollision, kGameImage, "", "HardCollision")
BREVIX_DEFINE_DELEGATE(InvertControls, kGameImage, "", "InvertControls")
BREVIX_DEFINE_DELEGATE(RocksChange, kGameImage, "", "RocksChange")

BREVIX_DEFINE_CLASS(Iten, OrmelEngine::BrevixBehaviour, kGameImage, "", "Iten", brevix::kTypePublic) {}
BREVIX_DEFINE_CLASS(PowerUpUser, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpUser", brevix::kTypePublic) {}

void EffectDescriptor::ctor()
{
    maxVel = 1.0f;
    force = 1.0f;
    drift = 1.0f;
    coinMultipliter = 1;
    canTurn = true;
}

float EffectDescriptor::SetMaxVel(float backVelocity)
{
    backVel = backVelocity;
    return maxVel;
}

float EffectDescriptor::SetDrift(float back)
{
    backDrift = back;
    return drift;
}

BREVIX_DEFINE_CLASS(EffectDescriptor, brevix::Object, kGameImage, "", "EffectDescriptor",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = EffectDescriptor;
    d.AddField("maxVel", &Self::maxVel);
    d.AddField("backVel", &Self::backVel);
    d.AddField("force", &Self::force);
    d.AddField("time", &Self::time);
    d.AddField("drift", &Self::drift);
    d.AddField("backDrift", &Self::backDrift, kFieldPrivate);
    d.AddField("frontFriction", &Self::frontFriction);
    d.AddField("forwardFriction", &Self::forwardFriction);
    d.AddField("coinMultipliter", &Self::coinMultipliter);
    d.AddField("damage", &Self::damage);
    d.AddField("turbo", &Self::turbo);
    d.AddField("canTurn", &Self::canTurn);
    d.AddField("remover", &Self::remover);
    d.AddField("removable", &Self::removable);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::SetMaxVel>("SetMaxVel", kMethodPublic, {"backVelocity"});
    d.AddMethod<&Self::RecoverMaxVel>("RecoverMaxVel");
    d.AddMethod<&Self::SetDrift>("SetDrift", kMethodPublic, {"back"});
    d.AddMethod<&Self::RecoverDrift>("RecoverDrift");
}

BREVIX_DEFINE_CLASS(PowerUpActive, OrmelEngine::BrevixBehaviour, kGameImage, "", "PowerUpActive", brevix::kTypePublic)
{
    d.AddField("EndEffect", &PowerUpActive::EndEffect);
    d.AddField("descriptor", &PowerUpActive::descriptor);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::Zoom, Game::kGameImage, "", "Zoom")
{
    BREVIX_ENUM_VALUE(Game::Zoom, close);
    BREVIX_ENUM_VALUE(Game::Zoom, normal);
    BREVIX_ENUM_VALUE(Game::Zoom, far);
}

BREVIX_DEFINE_ENUM(Game::Ground, Game::kGameImage, "", "Ground")
{
    BREVIX_ENUM_VALUE(Game::Ground, dirt);
    BREVIX_ENUM_VALUE(Game::Ground, water);
    BREVIX_ENUM_VALUE(Game::Ground, asphalt);
    BREVIX_ENUM_VALUE(Game::Ground, wood);
    BREVIX_ENUM_VALUE(Game::Ground, metal);
    BREVIX_ENUM_VALUE(Game::Ground, none);
}
