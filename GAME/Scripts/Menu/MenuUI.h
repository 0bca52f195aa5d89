// Marks the menu's user interface.
#pragma once

#include "Engine/Core/Component.h"

// No fields and no behaviour.
class MenuUI : public Engine::Behaviour {};
