#pragma once
// The extra-ball pickup: the first ball through it collects it; the player owns one more
// ball from the next volley on.
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

class Rigidbody2D;

class ItemPlusBall : public Component {
public:
    void CheckWiring(Wiring& w) const override { w.Need("rgb", rgb); }
    Rigidbody2D* rgb = nullptr;
    bool active = false;  // already collected
    int stt = 0;          // cell index

    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};
