// The input recorder: one point per frame with the keys of the immediate-mode pass, written when
// the tracker goes; playback by absolute frame number beside the live input.
#include "Tessera/Scripts/CreativeTracker/CreativeTracker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Core/Runtime.h"
#include "Support/RecordText.h"
#include "Support/TempFolder.h"
#include "Tessera/Scripts/Basic/FileSystemIO.h"
#include "Tessera/Scripts/CreativeTracker/CreativeInput.h"
#include "Tessera/Scripts/CreativeTracker/OnScreenJoystickAdapter.h"

namespace {

using Engine::KeyCode;
using Engine::Vector2;
using Tessera::Basic::FileSystemIO;
using namespace Tessera::CreativeTracker;

// Steps a small runtime frame by frame to check both directions of the tracker: live keys and
// joystick turned into points in a file, and points from a file fed back to the code that reads
// input. The fixture builds the runtime, one object and its stick. A test then adds a tracker,
// steps, and looks at the file, the log or what a probe saw. The key and joystick classes hold
// static data shared by the tests, so the fixture clears it first. Frame numbers start at 1, so
// the count of steps taken is also the frame whose point applies.
constexpr float kFrame = 1.0f / 60.0f;
constexpr auto kFolder = FileSystemIO::SaveFolder::CreativeTracker;

// Each frame: what game code reading its input through the tracker's classes sees.
class InputProbe : public Engine::Behaviour {
public:
    // One row per Update, with the frame number kept so that a shifted row shows up as a wrong
    // frame and not merely as wrong keys.
    struct Seen {
        int frame;
        bool s, a, q;
        Vector2 direction;
    };
    // Set by the test before the first step, because Update dereferences it without a check.
    Engine::Handle<CreativeJoystickAdapter> stick;
    std::vector<Seen> seen;

protected:
    // Reads through CreativeInput and the adapter, where live and played-back input meet, and not
    // from the runtime's own input.
    void Update() override {
        seen.push_back({Engine::Time::frameCount(), CreativeInput::GetKeyDown(KeyCode::S), CreativeInput::GetKeyDown(KeyCode::A),
                        CreativeInput::GetKeyDown(KeyCode::Q), stick->Direction()});
    }
};

class CreativeTrackerTest : public testing::Test {
protected:
    // This body runs after the members below are built. Without the two calls, keys or a direction
    // left by an earlier test in the same process could show up in the first frame here.
    CreativeTrackerTest() {
        CreativeInput::ClearData();
        CreativeJoystickAdapter::ClearData();
    }

    // Declared before the runtime, which takes its path. Members go in reverse order, so the
    // runtime is gone before the folder is.
    TestSupport::TempFolder data;
    Engine::Runtime runtime{Engine::RuntimeSettings{.dataDir = data.path()}};
    Engine::GameObject& object = runtime.CreateObject("tracker");
    OnScreenJoystickAdapter& stick = object.AddComponent<OnScreenJoystickAdapter>();

    // The fields may be set after AddComponent because Start, which acts on them, waits for the
    // first Step. Name and revision combine with two underscores: "level1" and 3 give
    // "level1__3.iep", the name File and FileText use.
    CreativeTracker& AddTracker(bool play, bool write) {
        CreativeTracker& tracker = object.AddComponent<CreativeTracker>();
        tracker.joystick = &stick;
        tracker.filename = "level1";
        tracker.revision = 3;
        tracker.play = play;
        tracker.write = write;
        return tracker;
    }

    std::filesystem::path File() const { return data.path() / "Saves/CreativeTrackerFiles/level1__3.iep"; }

    // Turns the whole recording into text, so one comparison covers each point and a failure
    // prints both versions. If nothing loads, it gives "no file", which still compares cleanly.
    std::string FileText() {
        std::optional<std::vector<InputEventPoint>> points = FileSystemIO::Load<InputEventPoint>(kFolder, "level1__3.iep");
        return points ? TestSupport::ArrayText(*points) : "no file";
    }
};

TEST_F(CreativeTrackerTest, RecordsOnePointPerFrameAndWritesThemWhenDestroyed) {
    // An earlier recording of three default points must exist first, or the check that the file is
    // gone after frame 1 would pass without any deletion.
    FileSystemIO::Save(std::vector<InputEventPoint>(3), kFolder, "level1__3.iep");
    CreativeTracker& tracker = AddTracker(false, true);
    runtime.input().SetJoystick({0.5f, -1.0f});
    runtime.Step(kFrame); // frame 1: Start deletes the earlier recording at once
    EXPECT_EQ(tracker.fullFileName(), "level1__3.iep");
    EXPECT_FALSE(std::filesystem::exists(File()));

    // Queued as A then S, and the expected point lists them in that same order.
    runtime.input().QueueKeyPress(KeyCode::A);
    runtime.input().QueueKeyPress(KeyCode::S);
    runtime.Step(kFrame); // frame 2: the keys go down; the pass after Update collects them
    runtime.Step(kFrame); // frame 3: its point carries them
    runtime.input().SetJoystick({0.0f, 0.25f});
    runtime.Step(kFrame);
    EXPECT_FALSE(std::filesystem::exists(File())) << "written only when the tracker goes";
    // Destruction is carried out during the next Step, so the tracker still sees frame 5 and adds
    // its point before it writes.
    runtime.Destroy(object);
    runtime.Step(kFrame); // frame 5: a last point, then the destruction writes the file

    std::vector<InputEventPoint> expected{
        {1, Vector2{0.5f, -1.0f}}, {2, Vector2{0.5f, -1.0f}}, {3, Vector2{0.5f, -1.0f}}, {4, Vector2{0.0f, 0.25f}}, {5, Vector2{0.0f, 0.25f}}};
    // Index 2 is the point of frame 3, one frame after the keys went down in frame 2. The other
    // points keep no key list at all.
    expected[2].keyCodes = std::vector<KeyCode>{KeyCode::A, KeyCode::S};
    EXPECT_EQ(FileText(), TestSupport::ArrayText(expected));
}

TEST_F(CreativeTrackerTest, PlaysBackByFrameNumberBesideTheLiveInputAndRecordsNothing) {
    std::vector<InputEventPoint> recording{{2, std::vector<KeyCode>{KeyCode::S}}, {3, Vector2{0.25f, 0.75f}},
                                           {4, std::vector<KeyCode>{KeyCode::A, KeyCode::S}}};
    // This point was built from keys alone, so its direction is zero until jx is set; it then
    // carries both keys and the direction (-1, 0).
    recording[2].jx = -1.0f;
    FileSystemIO::Save(recording, kFolder, "level1__3.iep");
    // Taken before the tracker exists, to be compared with the file after the tracker is
    // destroyed.
    const std::string before = FileText();

    CreativeTracker& tracker = AddTracker(true, true);
    InputProbe& probe = runtime.CreateObject("probe").AddComponent<InputProbe>();
    probe.stick = &stick;
    // Held for the whole run and different from each recorded direction, so a frame that shows (1,
    // 0) must have fallen back to the live stick. Frame 2 shows (0, 0): its point has keys only,
    // yet its zero direction still replaces the live one.
    runtime.input().SetJoystick({1.0f, 0.0f});
    runtime.Step(kFrame);
    EXPECT_FALSE(tracker.write) << "playing switches recording off";
    runtime.Step(kFrame);
    // Queued after two steps, so Q goes down in frame 3, whose point has a direction but no keys.
    runtime.input().QueueKeyPress(KeyCode::Q);
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    runtime.Destroy(object);
    runtime.Step(kFrame);

    const std::vector<InputProbe::Seen> expected{
        {1, false, false, false, {1.0f, 0.0f}},  // no point: the live joystick
        {2, true, false, false, {0.0f, 0.0f}},   // the point's keys, and its direction
        {3, false, false, true, {0.25f, 0.75f}}, // a live key beside the recording
        {4, true, true, false, {-1.0f, 0.0f}},
        {5, false, false, false, {1.0f, 0.0f}},
    };
    // The probe sits on its own object and outlives the tracker, so it may hold more rows than the
    // five compared. The assertion stops the test before the loop could index past the end.
    ASSERT_GE(probe.seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(expected[i].frame));
        EXPECT_EQ(probe.seen[i].frame, expected[i].frame);
        EXPECT_EQ(probe.seen[i].s, expected[i].s);
        EXPECT_EQ(probe.seen[i].a, expected[i].a);
        EXPECT_EQ(probe.seen[i].q, expected[i].q);
        EXPECT_EQ(probe.seen[i].direction, expected[i].direction);
    }
    EXPECT_EQ(FileText(), before) << "nothing recorded over the played file";
}

TEST_F(CreativeTrackerTest, AMissingRecordingOrRepeatedFramesLogOneLine) {
    {
        // The inner scope ends this capture before the second half opens its own, so each half
        // counts its own lines.
        Engine::LogCapture log;
        AddTracker(true, false);
        runtime.Step(kFrame);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains("level1__3.iep"));
        EXPECT_EQ(stick.Direction(), Vector2{}) << "an empty recording plays back nothing";
    }
    // Frame 7 has three points with different directions. The first is kept and the other two are
    // counted in a single log line, which is why the message says 2.
    std::vector<InputEventPoint> recording{{7, Vector2{0.5f, 0.5f}}, {7, Vector2{-1.0f, -1.0f}}, {7, Vector2{1.0f, 1.0f}}, {8, Vector2{}}};
    FileSystemIO::Save(recording, kFolder, "level1__3.iep");
    // A second runtime on the same folder counts its frames from 1 again and its tracker reads the
    // file just saved.
    Engine::Runtime later{Engine::RuntimeSettings{.dataDir = data.path()}};
    Engine::GameObject& other = later.CreateObject("tracker");
    CreativeTracker& tracker = other.AddComponent<CreativeTracker>();
    tracker.filename = "level1";
    tracker.revision = 3;
    tracker.play = true;
    // This stick is not assigned to the tracker's joystick field, and the played direction reaches
    // it all the same.
    OnScreenJoystickAdapter& otherStick = other.AddComponent<OnScreenJoystickAdapter>();
    Engine::LogCapture log;
    // Seven steps end exactly on frame 7; an eighth would play the zero direction of frame 8 and
    // hide which of the repeated points won.
    for (int i = 0; i < 7; ++i) later.Step(kFrame);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("2 more point(s)"));
    EXPECT_EQ(otherStick.Direction(), (Vector2{0.5f, 0.5f})) << "the first point of frame 7 is kept";
}

TEST_F(CreativeTrackerTest, WithNeitherFlagItDoesNothing) {
    // The point is for frame 1, the one frame stepped before the key check, so playback would show
    // S as down and recording would delete the file.
    FileSystemIO::Save(std::vector<InputEventPoint>{{1, std::vector<KeyCode>{KeyCode::S}}}, kFolder, "level1__3.iep");
    const std::string before = FileText();
    AddTracker(false, false);
    runtime.Step(kFrame);
    EXPECT_FALSE(CreativeInput::GetKeyDown(KeyCode::S));
    runtime.Destroy(object);
    runtime.Step(kFrame);
    EXPECT_EQ(FileText(), before);
}

} // namespace
