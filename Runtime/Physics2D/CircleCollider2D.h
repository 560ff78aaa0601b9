#pragma once
// A circle in the game object's local space. Its centre is carried by the shape matrix; its
// radius grows with the larger of the lossy scale's x and y, so an uneven scale keeps it a
// circle.

#include "Runtime/Physics2D/Collider2D.h"

class CircleCollider2D : public Collider2D
{
    ORMEL_DECLARE_OBJECT(CircleCollider2D, Collider2D)
    ORMEL_DECLARE_SERIALIZE(CircleCollider2D)
public:
    static constexpr float kMinimumRadius = 0.0001f;
    static constexpr float kMaximumRadius = 1000000.0f;

    explicit CircleCollider2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Radius 0.5 at the centre.
    void Reset() override;
    // Fitted to what the game object shows; the fixture is not rebuilt.
    void ResetDefaults() override;
    void Create(Rigidbody2D* excluded) override;

    float GetRadius() const { return m_Radius; }
    const Vector2f& GetCenter() const { return m_Center; }

protected:
    // Non-finite values read from a file are replaced, sizes raised to their least.
    void CheckStoredValues() override;

private:
    float m_Radius;
    Vector2f m_Center;
};
