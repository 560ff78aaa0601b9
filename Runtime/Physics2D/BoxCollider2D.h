#pragma once
// A rectangle in the game object's local space, made into one four-cornered polygon: the
// corners are carried by the full shape matrix, so an uneven scale or a tilt makes a true
// parallelogram. A box too thin or too small after scaling gets no fixture.

#include "Runtime/Physics2D/Collider2D.h"

class BoxCollider2D : public Collider2D
{
    ORMEL_DECLARE_OBJECT(BoxCollider2D, Collider2D)
    ORMEL_DECLARE_SERIALIZE(BoxCollider2D)
public:
    static constexpr float kMinimumSize = 0.0001f;

    explicit BoxCollider2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Size (1, 1) at the centre.
    void Reset() override;
    // Fitted to what the game object shows; the fixtures are not rebuilt.
    void ResetDefaults() override;
    void Create(Rigidbody2D* excluded) override;

    const Vector2f& GetSize() const { return m_Size; }
    const Vector2f& GetCenter() const { return m_Center; }
    // Nothing for the current value; otherwise stores at least 0.0001 per axis and rebuilds.
    void SetSize(const Vector2f& size);
    // Nothing for the current value; otherwise stores it and rebuilds.
    void SetCenter(const Vector2f& center);

protected:
    // Non-finite values read from a file are replaced, sizes raised to their least.
    void CheckStoredValues() override;

private:
    Vector2f m_Size;
    Vector2f m_Center;
};
