#pragma once

const float kPI = 3.14159265358979323846f;
const float kTwoPI = 6.2831855f;
