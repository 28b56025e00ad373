#pragma once
// Connects the engine's frame to the packages it drives: tweens advance after the routines, and
// the preference store commits what the frame changed at its very end.

namespace engine {
class Engine;
}

namespace runtime {

void ConnectPlatformServices(engine::Engine& engine);

}  // namespace runtime
