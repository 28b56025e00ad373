#pragma once
// Where a remote-configuration answer came from. The numbers are those of the Remote Config
// SDK's value source, and a value read from it converts by number.

enum class FetchSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

const char* ToString(FetchSource source);
