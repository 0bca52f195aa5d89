// Records the input of a run frame by frame into a file, or plays such a recording back.
//
// Start (first frame): the file name becomes filename + "__" + revision + ".iep" in the
// CreativeTracker save folder. With `play` on, `write` is switched off and the recording is
// loaded and handed to CreativeInput and CreativeJoystickAdapter (a missing or unreadable file
// plays back as empty; of two points for one frame the first is kept; each case logs one line).
// Otherwise, with `write` on, the earlier file of that name is deleted.
// While recording: each key-down event of the immediate-mode pass is collected; every Update
// makes one point with the frame number and the joystick's real direction, carrying the keys
// collected since the previous point (so keys pressed in frame N land in the point of N + 1,
// as the pass runs after Update). The points are written when the tracker is destroyed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Input/InputState.h"
#include "Tessera/Scripts/CreativeTracker/CreativeJoystickAdapter.h"
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"

namespace Tessera::CreativeTracker {

class CreativeTracker : public Engine::Behaviour {
public:
    Engine::Handle<CreativeJoystickAdapter> joystick; // whose real direction is recorded; none: (0, 0)
    std::string filename;                             // base name of the recording
    int revision = 0;                                 // version appended to the name
    bool play = false;                                // play a recording back
    bool write = false;                               // record

    // The full file name, set at Start.
    const std::string& fullFileName() const { return _filename; }

protected:
    void Start() override;
    void Update() override;
    void OnGUI(const Engine::InputEvent& event) override;
    void OnDestroy() override;

private:
    void SetUpPlayback();

    std::vector<Engine::KeyCode> _keyCodes;
    std::vector<InputEventPoint> _eventPoints;
    std::map<int32_t, InputEventPoint> _points;
    std::string _filename;
};

} // namespace Tessera::CreativeTracker
