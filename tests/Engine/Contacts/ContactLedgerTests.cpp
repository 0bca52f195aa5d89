// The contact ledger: which callbacks go out, to whom and in what order, while callbacks remove, destroy and make colliders.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Contacts/ContactLedger.h"

using namespace Engine;

namespace {

// A collider as far as the ledger cares: an object with an instance id and a liveness record.
class Probe : public Object {
public:
    explicit Probe(std::string name_) : name(std::move(name_)) {}
    std::string name;
};

// Three colliders made in the order A, B, C, a ledger over them, and the log of what it told
// whom, as "<phase> <self><-<other>". `onHeard` runs inside each callback, after it is logged.
struct Fixture {
    using Ledger = ContactLedger<Probe>;

    // Created in this order, the probes get rising instance ids, which the ledger uses to decide
    // which collider is older. Separate heap objects let a case destroy one in the middle of a
    // delivery.
    std::unique_ptr<Probe> a = std::make_unique<Probe>("A");
    std::unique_ptr<Probe> b = std::make_unique<Probe>("B");
    std::unique_ptr<Probe> c = std::make_unique<Probe>("C");
    std::vector<std::string> log;
    std::function<void(const std::string& heard)> onHeard;
    // The callback reaches `log` and `onHeard` through `this`, so the fixture must stay where it
    // was built. The ledger is declared after both and is therefore destroyed before them.
    Ledger ledger{[this](ContactPhase phase, Probe& self, Probe& other, bool selfIsFirst, const std::monostate&,
                         const std::monostate&) {
        // Indexed by the phase's numeric value, so the names must keep the order of the
        // enumerators.
        const char* names[] = {"enter", "stay", "exit"};
        std::string heard = std::string(names[static_cast<int>(phase)]) + " " + self.name + "<-" + other.name;
        // The first side is the collider with the lower instance id, whatever order the pair was
        // touched in.
        EXPECT_EQ(selfIsFirst, self.instanceId() < other.instanceId()) << heard;
        log.push_back(heard);
        if (onHeard) onHeard(heard);
    }};

    // Touches the pair and queues its enter if new, its stay if not.
    void Touch(Probe& x, Probe& y) {
        // Touch records the pair and reports whether it is new, but queues nothing; choosing enter
        // or stay is left to the caller.
        auto [pair, made] = ledger.Touch(x, y);
        if (made) ledger.QueueEnter(pair);
        else ledger.QueueStay(pair);
    }
    // A collider leaving, as a world's unregistration does it: its pairs end and go out at once.
    void Leave(Probe& x) {
        ledger.EndAllOf(x);
        // When called from inside a callback this is a nested Deliver. The cases below show that
        // it does not overtake callbacks already queued.
        ledger.Deliver();
    }
};

using Lines = std::vector<std::string>;

TEST(ContactLedger, DeliversEachSequenceToBothSidesInOrder) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> run;
        Lines expected;
        // Pairs the ledger still holds after the run, whether or not their callbacks went out.
        int pairsLeft;
    };
    const std::vector<Case> cases = {
        {"enter, then stay, then exit, the older side first",
         [](Fixture& f) {
             // Touched as B, A on purpose: A was made first and must still hear first.
             f.Touch(*f.b, *f.a);
             f.ledger.Deliver();
             f.Touch(*f.a, *f.b);
             f.ledger.Deliver();
             f.ledger.End(Fixture::Ledger::KeyOf(*f.a, *f.b));
             f.ledger.Deliver();
         },
         {"enter A<-B", "enter B<-A", "stay A<-B", "stay B<-A", "exit A<-B", "exit B<-A"},
         0},
        {"stays and removals go out in creation order, not in the order pairs were touched",
         [](Fixture& f) {
             f.Touch(*f.c, *f.b);
             f.Touch(*f.c, *f.a);
             f.ledger.Deliver();
             // Drops the enter lines, so the expected list covers stays and exits only.
             f.log.clear();
             // Both pairs' stays are queued before EndIf ends them, so one Deliver sends every
             // stay ahead of the exits.
             f.ledger.ForEachPair([&f](const auto&, const auto& pair) { f.ledger.QueueStay(pair); });
             f.ledger.EndIf([](const auto&, const auto&) { return true; });
             f.ledger.Deliver();
         },
         {"stay A<-C", "stay C<-A", "stay B<-C", "stay C<-B", "exit A<-C", "exit C<-A", "exit B<-C", "exit C<-B"},
         0},
        {"a collider that leaves during its own enter hears its exit after the enter",
         [](Fixture& f) {
             f.onHeard = [&f](const std::string& heard) {
                 // A leaves after only its own side has heard the enter. B must still get that
                 // enter before either side hears the exit, so the exits wait behind the
                 // half-delivered event.
                 if (heard == "enter A<-B") f.Leave(*f.a);
             };
             f.Touch(*f.a, *f.b);
             f.ledger.Deliver();
         },
         {"enter A<-B", "enter B<-A", "exit A<-B", "exit B<-A"},
         0},
        {"a pair removed during delivery goes out whole after what was queued",
         [](Fixture& f) {
             f.onHeard = [&f](const std::string& heard) {
                 // The enter for A and C is still queued when C leaves. C is alive, so the enter
                 // goes out first and the exit follows; the A and B pair is the one left.
                 if (heard == "enter A<-B") f.Leave(*f.c);
             };
             f.Touch(*f.a, *f.b);
             f.Touch(*f.a, *f.c);
             f.ledger.Deliver();
         },
         {"enter A<-B", "enter B<-A", "enter A<-C", "enter C<-A", "exit A<-C", "exit C<-A"},
         1},
        {"a collider destroyed before its enter went out is heard of by no one",
         [](Fixture& f) {
             f.onHeard = [&f](const std::string& heard) {
                 if (heard != "enter A<-B") return;
                 // Leave must come before the reset because it uses the object. It queues an exit
                 // behind the waiting enter, and once C is gone both are dropped for A as well.
                 f.Leave(*f.c);
                 f.c.reset();
             };
             f.Touch(*f.a, *f.b);
             f.Touch(*f.a, *f.c);
             f.ledger.Deliver();
         },
         {"enter A<-B", "enter B<-A"},
         1},
        {"a collider destroyed by the first side's callback spares the second side",
         [](Fixture& f) {
             f.onHeard = [&f](const std::string& heard) {
                 if (heard != "enter A<-B") return;
                 // B dies between the two halves of one event, so liveness has to be checked
                 // before each side and not once per event. The exit queued by Leave is dropped
                 // too, so A hears nothing more.
                 f.Leave(*f.b);
                 f.b.reset();
             };
             f.Touch(*f.a, *f.b);
             f.ledger.Deliver();
         },
         {"enter A<-B"},
         0},
        {"a pair made during delivery enters in the same pass",
         [](Fixture& f) {
             f.onHeard = [&f](const std::string& heard) {
                 // The new pair joins the queue while it is being worked through, and the outer
                 // Deliver picks it up without a second call.
                 if (heard == "enter B<-A") f.Touch(*f.c, *f.b);
             };
             f.Touch(*f.a, *f.b);
             f.ledger.Deliver();
         },
         {"enter A<-B", "enter B<-A", "enter B<-C", "enter C<-B"},
         2},
        {"a pair that ends before delivery enters then exits; one whose collider died is dropped",
         [](Fixture& f) {
             f.Touch(*f.a, *f.b);
             // Ending the pair does not cancel its queued enter, so listeners get a matching enter
             // and exit.
             f.ledger.End(Fixture::Ledger::KeyOf(*f.a, *f.b));
             f.Touch(*f.a, *f.c);
             // Destroyed without Leave, so nothing ends the pair: its enter is dropped but the
             // pair still counts, hence one left.
             f.c.reset();
             f.ledger.Deliver();
         },
         {"enter A<-B", "enter B<-A", "exit A<-B", "exit B<-A"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, since a run may destroy probes and leave a hook installed.
        Fixture f;
        c.run(f);
        EXPECT_EQ(f.log, c.expected);
        EXPECT_EQ(f.ledger.pairCount(), c.pairsLeft);
        EXPECT_EQ(f.ledger.queuedCount(), 0u);
        // The flag must be clear again even after callbacks that called Deliver themselves.
        EXPECT_FALSE(f.ledger.delivering());
    }
}

TEST(ContactLedger, TouchFindsOnePairForBothOrdersUntilItEnds) {
    Fixture f;
    // `first` refers to the pair stored in the ledger, which is why its address can be compared
    // below.
    auto [first, made] = f.ledger.Touch(*f.b, *f.a);
    EXPECT_TRUE(made);
    EXPECT_EQ(first.first.get(), f.a.get()) << "the older collider is the pair's first";
    // Copied out because the pair itself is gone after End, and `first` must not be read from then
    // on.
    const uint64_t id = first.id;
    auto [again, madeAgain] = f.ledger.Touch(*f.a, *f.b);
    EXPECT_FALSE(madeAgain);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(f.ledger.Find(*f.b, *f.a), &first);
    EXPECT_EQ(f.ledger.Find(*f.a, *f.c), nullptr);

    f.ledger.End(Fixture::Ledger::KeyOf(*f.a, *f.b));
    EXPECT_EQ(f.ledger.Find(*f.a, *f.b), nullptr);
    auto [renewed, madeRenewed] = f.ledger.Touch(*f.a, *f.b);
    EXPECT_TRUE(madeRenewed);
    EXPECT_NE(renewed.id, id) << "a pair that touches again is a new pair";
}

} // namespace
