#pragma once
// The attenuation curve of the engine's lights over the squared distance divided by the
// squared range: what the attenuation lookup texture holds.

// 1 / (1 + 25 t) up to t = 0.64, then the same faded linearly to 0 at t = 1; 0 beyond.
float LightFalloff(float t);
