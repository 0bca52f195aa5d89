// Joystick scripts.
#include "GAME/Scenes/ArcadeScript.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace GAME::Scenes {

// Turns the small joystick-script text into a list of timed commands and adds up how long they
// last. Parse reads the text line by line, checks the arguments and converts seconds to whole
// frames; frames sums those counts, so a release of 0.5 s, a slide and a tap give 30 + 30 + 12 =
// 72. The commands keep the order of the lines. Default supplies text in the same format, to be
// put through Parse like any other.
int ArcadeScript::frames() const {
    int total = 0;
    for (const ArcadeScriptCommand& command : commands) total += command.frames;
    return total;
}

// The first bad line ends the parse: nothing is returned and the commands read so far are lost. On
// success `error` is left as it was. An empty text gives a script with no commands, not a failure.
std::optional<ArcadeScript> ArcadeScript::Parse(std::string_view text, std::string& error) {
    ArcadeScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    // Rounds to the nearest frame: 0.9 s gives 54, while 0.005 s gives 0 and the command is
    // dropped at the end of the loop.
    auto seconds = [](double value) { return static_cast<int>(std::lround(value * kFramesPerSecond)); };
    while (std::getline(lines, line)) {
        ++number;
        // The rest of the line goes before it is split into words, so a tap's NAME can't contain
        // '#'.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        ArcadeScriptCommand command;
        if (word == "stick") {
            double x = 0, y = 0, time = 0;
            if (!(words >> x >> y >> time)) return fail("stick needs X Y SECONDS");
            if (std::fabs(x) > 1.0 || std::fabs(y) > 1.0) return fail("the stick's X and Y are -1..1");
            // Written as a positive test so that NaN fails it as well. The upper limit keeps a
            // command within 216000 frames.
            if (!(time > 0.0 && time <= 3600.0)) return fail("SECONDS is above 0 and at most 3600");
            command.stick = {static_cast<float>(x), static_cast<float>(y)};
            command.frames = seconds(time);
        } else if (word == "release") {
            double time = 0;
            if (!(words >> time)) return fail("release needs SECONDS");
            if (!(time > 0.0 && time <= 3600.0)) return fail("SECONDS is above 0 and at most 3600");
            command.frames = seconds(time);
        } else if (word == "slide") {
            command.kind = ArcadeScriptCommand::Kind::Slide;
            command.frames = kSlideFrames;
        } else if (word == "follow") {
            double time = 0;
            if (!(words >> time)) return fail("follow needs SECONDS");
            if (!(time > 0.0 && time <= 3600.0)) return fail("SECONDS is above 0 and at most 3600");
            command.kind = ArcadeScriptCommand::Kind::Follow;
            command.frames = seconds(time);
        } else if (word == "tap") {
            // Takes the rest of the line, so a name may hold spaces; with nothing left the name
            // stays empty and is refused below.
            std::getline(words >> std::ws, command.name);
            while (!command.name.empty() && std::isspace(static_cast<unsigned char>(command.name.back()))) command.name.pop_back();
            if (command.name.empty()) return fail("tap needs the NAME of what to press");
            command.kind = ArcadeScriptCommand::Kind::Tap;
            command.frames = kTapFrames;
            script.commands.push_back(command);
            continue;
        } else {
            return fail("unknown command \"" + word + "\" (stick, release, slide, follow or tap)");
        }
        // Refuses leftovers, such as the number in "slide 2".
        if (words >> word) return fail("unexpected \"" + word + "\" after the command");
        if (command.frames > 0) script.commands.push_back(command);
    }
    return script;
}

std::string_view ArcadeScript::Default() {
    return R"(# The tutorial's walk: the blue mine, the coins, the barracks, the gem, the red mine.
release 0.5
stick -0.77 0.64 0.9      # to the blue mine
stick 0 1 1.6             # north past the coins
stick 0.94 -0.34 1.5      # over the plaza to the barracks
release 3.0               # the mines earn gold meanwhile
slide                     # recruit a warrior
release 0.6
stick -0.34 0.94 2.4      # into the long wall, sliding along it to the opening
stick 0 1 0.7             # through the opening, past the gem
stick -1 0 0.7            # to the red mine
release 4.0               # capture it
# The compass leads from here on: to the pad by the east gate (buying the workshop), the
# yard's pad (crates fly onto the stack), the press in the workshop, and a treasure.
follow 28
tap Book
release 1.5
tap Close book
tap Missions
release 1
tap Claim
release 1
tap Close missions
)";
}

} // namespace GAME::Scenes
