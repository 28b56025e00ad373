#include "core/UIManager.h"

#include "core/ServiceManager.h"

void UIManager::Awake() { ServiceManager::instance->uiManager = this; }
