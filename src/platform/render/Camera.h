#pragma once
// The screen's size in pixels and the orthographic camera that maps the world onto it.
//
// World units are y up; screen pixels are the renderer's output pixels, origin top-left,
// y down.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Draw.h"

// The size in pixels of what is drawn: the window's drawable size, or a virtual screen in
// headless runs and tests (540 x 960 unless set).
class Screen {
public:
    static int width();
    static int height();
    // Called by the render system on every resize; tests set a virtual screen with it.
    static void SetSize(int w, int h);
    static void Reset();  // back to 540 x 960
};

class Camera final : public Component {
public:
    // The camera tagged "MainCamera", else the first live camera; nullptr if none.
    static Camera* main();
    // Sets the virtual screen (headless runs and tests): Screen::SetSize.
    static void SetVirtualScreen(int w, int h) { Screen::SetSize(w, h); }

    float orthographicSize() const { return orthographicSize_; }  // half the visible height
    void SetOrthographicSize(float s);
    float aspect() const;  // width / height of the screen
    int pixelWidth() const { return Screen::width(); }
    int pixelHeight() const { return Screen::height(); }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // The part of the screen this camera draws on, as shares of the screen's width and height
    // (x, y of the top-left corner, y down). The whole screen by default. A camera on a part of
    // it is an inset: drawn after the main camera, over its own background, clipped to its part
    // (a picture in the picture, a magnifier).
    struct Viewport {
        float x = 0, y = 0, w = 1, h = 1;
    };
    Viewport viewport() const { return viewport_; }
    // A part outside 0..1 or without area is refused with a warning.
    void SetViewport(Viewport v);
    bool inset() const { return viewport_.x != 0 || viewport_.y != 0 || viewport_.w != 1 || viewport_.h != 1; }
    // The viewport in screen pixels.
    ScreenRect PixelRect() const;
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& Live();

    // Screen pixels (top-left origin, y down) to world; z of the result is the camera's z
    // plus the z given, as in the engine this mimics.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World to screen pixels; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    float pixelsPerUnit() const;  // screen pixels per world unit (of the viewport's height)

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    float orthographicSize_ = 5;
    Color background_ = Color::FromRGB(0x12141c);
    Viewport viewport_;
};
