// Game screens on the pop-up stack.
#include "GAME/Scripts/UI/BackKeyPopUp.h"

namespace GAME::UI {

// Raises _closing while onBack runs, so that an OnDisable caused by the handler leaves the stack
// entry to Hide; the destructor lowers it even on an exception.
void BackKeyPopUp::BeforeHide() {
    struct Closing {
        bool& flag;
        explicit Closing(bool& f) : flag(f) { flag = true; }
        ~Closing() { flag = false; }
    } closing(_closing);
    onBack.Invoke();
}

void BackKeyPopUp::Hide() {
    // Read before the base Hide, because onBack may change the blocking.
    const bool blocked = backButtonBlocked();
    PopUpBase::Hide();
    if (!blocked && isActiveAndEnabled()) Show();
}

void BackKeyPopUp::OnDisable() {
    if (!_closing) RemoveFromStack();
}

} // namespace GAME::UI
