#pragma once
// Whether the parental gate is in use: true from the moment it asks its question until it closes.
// The purchase panels ignore taps meanwhile. It lives here, below the front end that owns the
// gate and the garage whose panels read it.

namespace Game
{
struct ParentalControl
{
    static inline bool interactuate = false;
};
} // namespace Game
