#pragma once
// The category of a custom event; its name is the AppMetrica event name.

enum class AnalyticsType { Extras = 0, GameData = 1, Monetization = 2 };

const char* ToString(AnalyticsType type);
