#pragma once
// The baselines' scenes in bare Box2D, built the way the engine builds its bodies: static
// boxes, zero-gravity bullet balls that bounce at 1 and pass through each other, and a
// listener that records begin-contacts as the engine does.
#include <box2d/box2d.h>

#include <utility>
#include <vector>

namespace bare {
struct ContactRecorder : b2ContactListener {
    std::vector<std::pair<b2Fixture*, b2Fixture*>> begun;
    void BeginContact(b2Contact* c) override { begun.emplace_back(c->GetFixtureA(), c->GetFixtureB()); }
};

inline void AddStaticBox(b2World& world, float x, float y, float w, float h) {
    b2BodyDef def;
    def.position.Set(x, y);
    b2PolygonShape shape;
    shape.SetAsBox(w / 2, h / 2);
    world.CreateBody(&def)->CreateFixture(&shape, 0);
}

inline b2Body* AddBall(b2World& world, b2Vec2 at, b2Vec2 velocity, float radius) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.linearVelocity = velocity;
    def.bullet = true;
    def.fixedRotation = true;
    def.gravityScale = 0;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = radius;
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.friction = 0;
    fd.restitution = 1;
    fd.restitutionThreshold = 0;
    fd.filter.categoryBits = 0x2;  // balls pass through balls
    fd.filter.maskBits = 0x1;
    body->CreateFixture(&fd);
    return body;
}
}  // namespace bare
