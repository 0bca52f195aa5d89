// Loading the move-pin boards.
#include "GAME/Scenes/MovePinBoards.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "GAME/Scenes/DataFile.h"

namespace GAME::Scenes {
namespace {

using Engine::Vector2;

constexpr float kReach = 50.0f;    // no board value lies farther out, units
constexpr float kHandleOut = 0.3f; // a handle clears its side wall by this much, so taps on it never land in the glass
constexpr float kPulledOut = 0.9f; // a pulled pin's tip ends this far past its side wall

// Formats a float for a message with %g, so 0.3f reads "0.3" where std::to_string would give
// "0.300000".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Serves for positions and for sizes alike, so negative values pass here; a caller that needs a
// positive size checks that itself.
Vector2 Point(const DataNode& node) {
    if (node.Size() != 2) node.Fail("expected [x, y]");
    return {node.At(0).Float(-kReach, kReach), node.At(1).Float(-kReach, kReach)};
}

// Inside the glass: between the side walls' and above the floor's centre lines, below the top.
void CheckInside(const DataNode& node, Vector2 p, const PinBoardFrame& frame) {
    // The side walls and the floor are exclusive, the top is inclusive. In a frame from -3.8 to
    // 3.8 with its top at 4.4, a point at y = 4.4 passes and one at x = 3.8 fails.
    if (p.x <= frame.left || p.x >= frame.right || p.y <= frame.bottom || p.y > frame.top)
        node.Fail("lies outside the board (" + Number(p.x) + ", " + Number(p.y) + ")");
}

BoxDef Box(const DataNode& node, const PinBoardFrame& frame, bool multiplier) {
    BoxDef box;
    box.at = Point(node["at"]);
    DataNode size = node["size"];
    box.size = Point(size);
    if (box.size.x < 0.1f || box.size.y < 0.1f) size.Fail("needs both sides of 0.1 or more");
    CheckInside(node["at"], box.at, frame);
    // Hazards share this reader but have no value: theirs stays 0 and the field isn't read.
    if (multiplier) box.value = node["value"].Int(1, 20);
    return box;
}

// Looks pin names up in `board`, so the board's pins must be loaded before its orders.
PinOrder Order(const DataNode& node, const PinBoardDef& board, int pulls) {
    if (static_cast<int>(node.Size()) != pulls)
        node.Fail("has " + std::to_string(node.Size()) + " taps, a visit has " + std::to_string(pulls) + " pulls");
    PinOrder order;
    for (std::size_t i = 0; i < node.Size(); ++i) {
        DataNode step = node.At(i);
        PinTap tap;
        tap.pin = step["pin"].String();
        if (!board.FindPin(tap.pin)) step["pin"].Fail("no pin \"" + tap.pin + "\" on the board");
        tap.wait = step["wait"].Float(0.0f, 60.0f);
        order.push_back(tap);
    }
    return order;
}

PinDef Pin(const DataNode& node, const PinBoardFrame& frame) {
    PinDef pin;
    pin.name = node["name"].String();
    if (pin.name.empty()) node["name"].Fail("must not be empty");
    pin.handle = Point(node["handle"]);
    pin.tip = Point(node["tip"]);
    pin.slide = node["slide"].Float(0.1f, kReach);
    // With side walls at -3.8 and 3.8 the handle has to be at about x = -4.1 or beyond, or 4.1 or
    // beyond. This also settles which side the pin belongs to, which the slide check below relies
    // on.
    if (pin.handle.x > frame.left - kHandleOut && pin.handle.x < frame.right + kHandleOut)
        node["handle"].Fail("must lie " + Number(kHandleOut) + " or more outside a side wall");
    CheckInside(node["tip"], pin.tip, frame);
    // Must come before the slide check, which divides by the length: a handle lying on its tip
    // would make that a division by zero.
    if (pin.length() < 0.5f) node["tip"].Fail("makes a rod shorter than 0.5");
    // Pulled out, the tip ends well past the side wall the handle sticks out of, out of the glass
    // and out of sight.
    const Vector2 out = pin.tip + (pin.handle - pin.tip) / pin.length() * pin.slide;
    // Only the x of the pulled-out tip counts, so a tilted rod needs a longer slide than a level
    // one. Example: walls at ±3.8, a level pin with its handle at x = -4.5 and its tip at x = 1
    // must bring the tip to -4.7, a slide of at least 5.7.
    if (pin.handle.x < frame.left ? out.x > frame.left - kPulledOut : out.x < frame.right + kPulledOut)
        node["slide"].Fail("leaves the tip less than " + Number(kPulledOut) + " past the side wall");
    return pin;
}

} // namespace

// The pointer leads into `pins`, so adding a pin can leave it dangling. Null means no pin has that
// name, which the loader uses both to refuse duplicates and to check scripted taps.
const PinDef* PinBoardDef::FindPin(const std::string& pin) const {
    for (const PinDef& p : pins)
        if (p.name == pin) return &p;
    return nullptr;
}

// Counts gold and grey coins alike, but not those that multipliers make in play. Blocks of 5 by 4
// and 3 by 2 give 26.
int PinBoardDef::coinCount() const {
    int count = 0;
    for (const CoinBlockDef& block : coins) count += block.columns * block.rows;
    return count;
}

// The result points into `boards` and holds only while that vector is unchanged.
const PinBoardDef* PinBoards::Find(const std::string& name) const {
    for (const PinBoardDef& board : boards)
        if (board.name == name) return &board;
    return nullptr;
}

// Reads the shared values first, because the checks on each board need the pulls, the coin radius
// and the frame. Each board is then built up locally and added to the result once it has passed.
PinBoards LoadPinBoards(const DataFile& file) {
    PinBoards result;
    DataNode root = file.root();
    result.pulls = root["pulls"].Int(1, 20);
    result.coinRadius = root["coinRadius"].Float(0.05f, 1.0f);
    DataNode frame = root["frame"];
    // The four ranges keep the origin inside the glass, at least one unit from each edge, so left
    // stays below right and bottom below top.
    result.frame.left = frame["left"].Float(-kReach, -1.0f);
    result.frame.right = frame["right"].Float(1.0f, kReach);
    result.frame.bottom = frame["bottom"].Float(-kReach, -1.0f);
    result.frame.top = frame["top"].Float(1.0f, kReach);
    const PinBoardFrame& glass = result.frame;

    DataNode boards = root["boards"];
    if (boards.Size() == 0) boards.Fail("needs at least one board");
    std::set<std::string> names;
    for (std::size_t i = 0; i < boards.Size(); ++i) {
        DataNode entry = boards.At(i);
        PinBoardDef board;
        board.name = entry["name"].String();
        if (board.name.empty()) entry["name"].Fail("must not be empty");
        // insert reports false for a name already in the set. Find returns the first match, so a
        // second board of that name could never be reached.
        if (!names.insert(board.name).second) entry["name"].Fail("board \"" + board.name + "\" is defined twice");

        DataNode walls = entry["walls"];
        for (std::size_t k = 0; k < walls.Size(); ++k) {
            DataNode points = walls.At(k);
            // Each pair of neighbouring points becomes one straight piece, so a single point would
            // draw nothing.
            if (points.Size() < 2) points.Fail("needs at least 2 points");
            WallDef wall;
            for (std::size_t p = 0; p < points.Size(); ++p) {
                wall.points.push_back(Point(points.At(p)));
                CheckInside(points.At(p), wall.points.back(), glass);
            }
            board.walls.push_back(std::move(wall));
        }

        DataNode pins = entry["pins"];
        if (pins.Size() == 0) pins.Fail("needs at least one pin");
        for (std::size_t k = 0; k < pins.Size(); ++k) {
            PinDef pin = Pin(pins.At(k), glass);
            // Both this and the handle check run before the pin is added, otherwise it would clash
            // with itself.
            if (board.FindPin(pin.name)) pins.At(k)["name"].Fail("pin \"" + pin.name + "\" is defined twice");
            // Comparing with the earlier pins is enough to cover each pair once. The limit is two
            // tap radii, 0.8 units, below which the two tap circles overlap.
            for (const PinDef& other : board.pins)
                if (Vector2::Distance(pin.handle, other.handle) < 2.0f * kHandleTapRadius)
                    pins.At(k)["handle"].Fail("lies within " + Number(2.0f * kHandleTapRadius) + " of pin " + other.name +
                                              "'s handle: a tap could pull either");
            board.pins.push_back(std::move(pin));
        }

        DataNode coins = entry["coins"];
        for (std::size_t k = 0; k < coins.Size(); ++k) {
            DataNode c = coins.At(k);
            CoinBlockDef block;
            block.at = Point(c["at"]);
            block.columns = c["columns"].Int(1, 40);
            block.rows = c["rows"].Int(1, 40);
            block.active = c["active"].Bool();
            // `at` is the middle of the bottom edge, so the block reaches half its width to either
            // side and its full height upwards. With radius 0.2, 10 columns and 5 rows span 2
            // units each way and 2 up; two opposite corners inside the frame put the whole
            // rectangle inside.
            const float half = static_cast<float>(block.columns) * result.coinRadius;
            CheckInside(c["at"], block.at - Vector2{half, 0}, glass);
            CheckInside(c["at"], block.at + Vector2{half, result.coinRadius * 2.0f * static_cast<float>(block.rows)}, glass);
            board.coins.push_back(block);
        }
        // A block has at least one column and one row, so this catches an empty list of blocks.
        if (board.coinCount() == 0) coins.Fail("needs at least one coin");

        DataNode cup = entry["cup"];
        board.cup.at = Point(cup["at"]);
        // The least cup is two coins wide and one coin deep; the most is the size of the frame.
        board.cup.width = cup["width"].Float(result.coinRadius * 4.0f, glass.right - glass.left);
        board.cup.depth = cup["depth"].Float(result.coinRadius * 2.0f, glass.top - glass.bottom);
        // Checks the lower left and upper right corners of the inside. A cup 3 wide and 1.6 deep
        // at (0, -6) gives (-1.5, -6) and (1.5, -4.4).
        CheckInside(cup["at"], board.cup.at - Vector2{board.cup.width * 0.5f, 0}, glass);
        CheckInside(cup["at"], board.cup.at + Vector2{board.cup.width * 0.5f, board.cup.depth}, glass);

        // Multipliers, hazards and blunders may be left out of an entry; their lists then stay
        // empty.
        if (auto multipliers = entry.Optional("multipliers"))
            for (std::size_t k = 0; k < multipliers->Size(); ++k) board.multipliers.push_back(Box(multipliers->At(k), glass, true));
        if (auto hazards = entry.Optional("hazards"))
            for (std::size_t k = 0; k < hazards->Size(); ++k) board.hazards.push_back(Box(hazards->At(k), glass, false));

        // Comes after the pins, since each tap is looked up among them.
        board.solution = Order(entry["solution"], board, result.pulls);
        if (auto blunders = entry.Optional("blunders"))
            for (std::size_t k = 0; k < blunders->Size(); ++k) board.blunders.push_back(Order(blunders->At(k), board, result.pulls));
        result.boards.push_back(std::move(board));
    }
    return result;
}

const PinBoards& GamePinBoards() {
    // Loaded on the first call and kept until the program ends, so references into it stay valid.
    // If loading throws, the static stays unset and the next call tries again.
    static const PinBoards boards = LoadPinBoards(DataFile::Embedded("boards.json"));
    return boards;
}

} // namespace GAME::Scenes
