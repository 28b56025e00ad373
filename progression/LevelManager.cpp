#include "progression/LevelManager.h"

#include "core/ServiceManager.h"

void LevelManager::Awake() { ServiceManager::instance->levelManager = this; }
