// The workshop's roof switcher.
#include "GAME/Scenes/WorkshopRoof.h"

#include "GAME/Scenes/ArcadeLog.h"

namespace GAME::Scenes {

// Wraps the base roof switcher's trigger handling so that a log line is written just when the
// roof's visible state flips. The first roof object still alive speaks for all of them; with none
// alive the roof counts as not shown.
bool WorkshopRoof::roofShown() const {
    for (const auto& roof : roofObjects)
        if (const Engine::GameObject* go = roof.get()) return go->activeSelf();
    return false;
}

void WorkshopRoof::OnTriggerEnter(Engine::Collider& other) {
    // Sampled before the base call, which may switch the roof; afterwards the old state could no
    // longer be read.
    const bool wasShown = roofShown();
    RoofSwitcher::OnTriggerEnter(other);
    Report(wasShown);
}

void WorkshopRoof::OnTriggerExit(Engine::Collider& other) {
    const bool wasShown = roofShown();
    RoofSwitcher::OnTriggerExit(other);
    Report(wasShown);
}

void WorkshopRoof::Report(bool wasShown) const {
    const bool shown = roofShown();
    if (shown == wasShown) return;
    if (ArcadeLog* news = log.get()) news->Say(shown ? "roof: back on, you left the workshop" : "roof: hidden while you are inside the workshop");
}

} // namespace GAME::Scenes
