// A marker component of archer templates, without behaviour.
#pragma once

#include "Engine/Core/Component.h"

class Archer : public Engine::Behaviour {};
