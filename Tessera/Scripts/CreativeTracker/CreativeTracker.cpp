// Input recording and playback.
#include "Tessera/Scripts/CreativeTracker/CreativeTracker.h"

#include "Engine/Core/Time.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/Files.h"
#include "Tessera/Scripts/Basic/FileSystemIO.h"
#include "Tessera/Scripts/CreativeTracker/CreativeInput.h"

namespace Tessera::CreativeTracker {

using Basic::FileSystemIO;

// Collects a run's input as a list of per-frame points, or loads such a list into the input
// adapters. Start picks the mode and builds the file name that loading, deleting and saving share.
// While recording, OnGUI gathers keys, Update drains them into a point, and OnDestroy saves the
// list, which until then exists only in memory.
void CreativeTracker::Start() {
    _filename = filename + "__" + std::to_string(revision) + ".iep";
    if (play) {
        // Update, OnGUI and OnDestroy all test this flag, so clearing it keeps playback from
        // saving over the file it reads.
        write = false;
        SetUpPlayback();
    } else if (write) {
        FileSystemIO::Delete(FileSystemIO::SaveFolder::CreativeTracker, _filename);
    }
}

void CreativeTracker::SetUpPlayback() {
    // Load logs an unreadable file itself; a missing one it passes over in silence.
    std::optional<std::vector<InputEventPoint>> points;
    if (Engine::Files::Exists(FileSystemIO::GetBasePath(FileSystemIO::SaveFolder::CreativeTracker) + "/" + _filename))
        points = FileSystemIO::Load<InputEventPoint>(FileSystemIO::SaveFolder::CreativeTracker, _filename);
    else
        Engine::Debug::LogWarning("CreativeTracker: there is no recording " + _filename + "; playing back nothing");
    // Three points for frame 7 leave the first in the map and count 2 here.
    int repeated = 0;
    if (points)
        for (InputEventPoint& point : *points)
            if (!_points.emplace(point.frame, std::move(point)).second) ++repeated;
    if (repeated > 0)
        Engine::Debug::LogWarning("CreativeTracker: " + _filename + " holds " + std::to_string(repeated) +
                                  " more point(s) for frames that already have one; the first of each is kept");
    CreativeInput::SetData(_points);
    CreativeJoystickAdapter::SetData(_points);
}

void CreativeTracker::Update() {
    if (!write) return;
    CreativeJoystickAdapter* stick = joystick.get();
    // Reads the live stick, not Direction(), which could answer from a recording set on this
    // thread.
    InputEventPoint point(Engine::Time::frameCount(), stick ? stick->GetRealDirection() : Engine::Vector2{});
    if (!_keyCodes.empty()) {
        point.keyCodes = std::move(_keyCodes);
        // A moved-from vector has unspecified contents; clearing it guarantees that the next point
        // starts without old keys.
        _keyCodes.clear();
    }
    _eventPoints.push_back(std::move(point));
}

void CreativeTracker::OnGUI(const Engine::InputEvent& event) {
    if (write && event.type == Engine::InputEvent::Type::KeyDown) _keyCodes.push_back(event.key);
}

void CreativeTracker::OnDestroy() {
    // Before Start has run, _filename is still empty, so there is no recording name to save under.
    if (write && isStarted()) FileSystemIO::Save(_eventPoints, FileSystemIO::SaveFolder::CreativeTracker, _filename);
}

} // namespace Tessera::CreativeTracker
