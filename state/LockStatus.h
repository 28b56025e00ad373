#pragma once
// Lock state of a pen or mural badge.

enum class LockStatus : int { locked = 0, ads = 1, unlocked = 2 };
const char* ToString(LockStatus s);
