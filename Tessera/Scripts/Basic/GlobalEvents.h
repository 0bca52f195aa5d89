// A static hub of the framework's global events: today the one event of the back key's pop-up.
#pragma once

#include <functional>

#include "Engine/Events/Event.h"

namespace Tessera::Basic {

using GlobalVoidEvent = std::function<void()>;

// Nothing in the game raises or subscribes to BackKeyPopUpEvent (the game manager handles the
// back key itself); it stands ready for scenes. Subscribing and unsubscribing are safe from any
// thread; subscribers are called on the raising thread, in the order they subscribed.
class GlobalEvents {
public:
    static Engine::ListenerId SubscribeBackKeyPopUpEvent(GlobalVoidEvent callback);
    // False when no such subscription exists.
    static bool UnsubscribeBackKeyPopUpEvent(Engine::ListenerId id);
    // Calls the subscribers, if there are any. One that subscribes or unsubscribes meanwhile
    // takes effect from the next raise.
    static void RaiseBackKeyPopUpEvent();
};

} // namespace Tessera::Basic
