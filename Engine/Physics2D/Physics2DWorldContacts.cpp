// The 2D world's contacts: Box2D's begin and end reports kept in the contact ledger, the stays of a step, and the callbacks.
#include "Engine/Physics2D/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <map>
#include <utility>

#include "Engine/Contacts/CallbackTargets.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics2D/Box2DInterop.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"

namespace Engine {

using namespace Box2DInterop;

void Physics2DWorld::ReadContact(b2Contact& contact, ContactData& into) {
    const bool swapped = ColliderOf(contact.GetFixtureA())->instanceId() > ColliderOf(contact.GetFixtureB())->instanceId();
    b2WorldManifold manifold;
    contact.GetWorldManifold(&manifold);
    into.normal = swapped ? -FromB2(manifold.normal) : FromB2(manifold.normal);
    for (int i = 0; i < contact.GetManifold()->pointCount; ++i) {
        into.points.push_back(FromB2(manifold.points[i]));
        into.separations.push_back(manifold.separations[i]);
    }
    b2Vec2 va = contact.GetFixtureA()->GetBody()->GetLinearVelocity();
    b2Vec2 vb = contact.GetFixtureB()->GetBody()->GetLinearVelocity();
    into.velocityA = FromB2(swapped ? vb : va);
    into.velocityB = FromB2(swapped ? va : vb);
}

// Box2D reports each pair of fixtures; a pair of colliders begins with its first touching
// fixture pair and ends with its last.
void Physics2DWorld::OnBegin(b2Contact& contact) {
    Collider2D* a = ColliderOf(contact.GetFixtureA());
    Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (!a || !b || a == b) return;
    auto [pair, made] = _contacts.Touch(*a, *b);
    PairTouch& touch = pair.state;
    if (made) touch.trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    if (touch.touching++ > 0) return;
    if (touch.waiting) { // a rebuilt shape touches again: the contact goes on
        touch.waiting = false;
        return;
    }
    ContactData data;
    if (!touch.trigger) ReadContact(contact, data);
    _contacts.QueueEnter(pair, std::move(data));
}

void Physics2DWorld::OnEnd(b2Contact& contact) {
    Collider2D* a = ColliderOf(contact.GetFixtureA());
    Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (!a || !b || a == b) return;
    Contacts::Pair* pair = _contacts.Find(*a, *b);
    if (!pair || --pair->state.touching > 0) return;
    if (_endMode == EndMode::Rebuild) pair->state.waiting = true;
    else _contacts.End(Contacts::KeyOf(*a, *b));
}

// After the step: pairs whose rebuilt shapes no longer touch end; pairs touching before and
// after the step stay, solid ones with the points Box2D has for them now.
void Physics2DWorld::QueueStays() {
    _contacts.EndIf([](const Contacts::Key&, const Contacts::Pair& pair) { return pair.state.touching == 0; });
    std::map<Contacts::Key, ContactData> stayData;
    _contacts.ForEachPair([&stayData](const Contacts::Key& key, const Contacts::Pair& pair) {
        if (pair.state.before && !pair.state.trigger) stayData[key];
    });
    for (b2Contact* contact = _world->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) continue;
        auto it = stayData.find(Contacts::KeyOf(*ColliderOf(contact->GetFixtureA()), *ColliderOf(contact->GetFixtureB())));
        if (it != stayData.end()) ReadContact(*contact, it->second);
    }
    _contacts.ForEachPair([&](const Contacts::Key& key, const Contacts::Pair& pair) {
        if (!pair.state.before) return;
        auto it = stayData.find(key);
        _contacts.QueueStay(pair, it != stayData.end() ? std::move(it->second) : ContactData{});
    });
}

void Physics2DWorld::Notify(ContactPhase phase, Collider2D& self, Collider2D& other, bool selfIsFirst,
                            const PairTouch& pair, const ContactData& data) const {
    Rigidbody2D* selfBody = FindRigidbody(self);
    std::vector<Behaviour*> targets = CallbackTargets::Collect(self.gameObject(), selfBody ? &selfBody->gameObject() : nullptr);
    if (targets.empty()) return;
    if (pair.trigger) {
        for (Behaviour* t : targets) {
            switch (phase) {
            case ContactPhase::Enter: ComponentHooks::TriggerEnter2D(*t, other); break;
            case ContactPhase::Stay: ComponentHooks::TriggerStay2D(*t, other); break;
            case ContactPhase::Exit: ComponentHooks::TriggerExit2D(*t, other); break;
            }
        }
        return;
    }
    Collision2D collision;
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.rigidbody = FindRigidbody(other);
    collision.otherRigidbody = selfBody;
    // The record's normal points from the pair's first collider to its second; each side sees
    // it pointing from the other collider towards itself.
    Vector2 normal = selfIsFirst ? -data.normal : data.normal;
    for (std::size_t i = 0; i < data.points.size(); ++i)
        collision.contacts.push_back({data.points[i], normal, data.separations[i], &other, &self});
    collision.relativeVelocity = selfIsFirst ? data.velocityB - data.velocityA : data.velocityA - data.velocityB;
    for (Behaviour* t : targets) {
        switch (phase) {
        case ContactPhase::Enter: ComponentHooks::CollisionEnter2D(*t, collision); break;
        case ContactPhase::Stay: ComponentHooks::CollisionStay2D(*t, collision); break;
        case ContactPhase::Exit: ComponentHooks::CollisionExit2D(*t, collision); break;
        }
    }
}

} // namespace Engine
