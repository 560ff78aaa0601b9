#pragma once
// The 3D garage's part carousel: a vertical column of items, one per part of a kind, that the
// player drags or flings, whose owned items fit their part on the kart in front at a tap and
// whose locked items open the buy panel at a tap on their price tag ("PriceBoxItems"). An item is
// named "<order>_<part identifier>_<analytics name>".
//
// The statics are shared by the three columns and read by the hub's menu, the buy panel and the
// confirmation pop-up; they are defined in game_garage (GarageFirstForms.cpp), below the front end
// that writes them, and the column's behaviour in game_garage_screens (CustomPart.cpp).
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct AudioSource;
struct Camera;
struct Collider;
struct Material;
struct Texture;
struct Transform;
} // namespace OrmelEngine

namespace Game
{
struct BuyElement;

struct CustomPart : OrmelEngine::BrevixBehaviour
{
    enum class TypeOf : int32_t
    {
        Chasis = 0,
        Wheels = 1,
        Escape = 2
    };
    // A release after this many pixels of travel or more is a fling, not a tap.
    static constexpr float kTapPixels = 30.0f;
    static constexpr float kDragFactor = 0.025f;
    static constexpr float kFlingFactor = 0.01f;
    static constexpr float kFlingLoss = 0.01f;
    static constexpr float kEquipDelay = 0.1f;

    // The kind being customised; the hub's menu sets it when a kind's section opens.
    static TypeOf PartType;
    // The item being fitted or bought.
    static OrmelEngine::Transform* PresentItem;
    static bool initSetup;
    // The identifier of the part the column last fitted or offered for sale: the confirmation
    // pop-up and the buy panel act on it.
    static brevix::String* CustomizedPart;
    static bool canPutTheItem;
    static bool noInteractuate;

    OrmelEngine::GameObject* BuyPopUp;
    OrmelEngine::Transform* MyMoto;
    BuyElement* BuyPropieties;
    float YLimit;
    float CurrPos;
    OrmelEngine::Vector3 CurrentFingerPos;
    OrmelEngine::Vector3 CurrentScale;
    OrmelEngine::Vector3 StartPosition;
    brevix::Array<OrmelEngine::Vector3>* ObjectsPosition;
    OrmelEngine::Vector3 inicPos;
    bool IsSlide;
    bool BuyCollision;
    float DivisorLine;
    int32_t Posisionator;
    OrmelEngine::Camera* SlideCam;
    OrmelEngine::AudioSource* PartSound;
    OrmelEngine::Collider* StaticCollider;
    OrmelEngine::Collider* MotoCollider;
    brevix::Array<OrmelEngine::Texture*>* backBW;
    brevix::Array<OrmelEngine::Texture*>* backColor;
    OrmelEngine::Material* back;
    OrmelEngine::Transform* parent;
    OrmelEngine::Transform* coll2;
    bool lostOportunity;
    float fingerForce;

    void ctor();
    void Awake();
    void Start();
    void Update();
    void UnchaseItems();
    void equipItem();
    void EquipItem(OrmelEngine::Transform* coll);
    void OnBuyItem(brevix::String* itemName);
    void ItemOrder();
    void DistributeItems();
    void SlideForce();
    void motoRotation(OrmelEngine::Transform* moto);
    brevix::Enumerator swipeAnimation();
    BREVIX_CLASS(CustomPart)

private:
    void MoveColumn(float dy);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::CustomPart::TypeOf)
