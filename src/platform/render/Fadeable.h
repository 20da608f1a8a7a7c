#pragma once
// Anything an Animator can fade: renderers, and UI graphics that choose to.

class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float a) = 0;
};
