#pragma once
// Fits the play screen to the window: the camera over the board, the HUD above it and the
// slider below it. At 9:16 and wider the camera keeps its fixed view (the HUD keeps to the
// screen's top, the slider to its bottom); a taller screen grows the board to its width, keeps
// the slider beside the board, and gives the height left over to a band at the top (under a
// phone's notch), a larger HUD and the gaps around the board.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Camera;
class RectTransform;

struct PlayFit {
    Vector2 canvas;         // the HUD canvas, canvas units
    float perUnit = 0;      // canvas units per world unit
    float cameraSize = 0;   // orthographic size, world units
    float cameraY = 0;      // world y of the view's centre
    float topSpare = 0;     // canvas units between the screen's top and the HUD
    float hudScale = 1;     // the HUD's size and its distances from the top, to 9:16's
    float boardGap = 0;     // canvas units between the HUD and the board's frame, more than at 9:16
    float bottomSpare = 0;  // canvas units the slider sits higher than at 9:16
    // Canvas height from the canvas's bottom edge of a world height.
    float CanvasY(float worldY) const { return canvas.y / 2 + (worldY - cameraY) * perUnit; }
};

// The fit for a screen of `pixels`.
PlayFit FitPlay(Vector2 pixels);

class PlayLayout final : public Component {
public:
    enum class Keep {
        TopBar,  // the HUD's top row (anchored at the screen's top): it keeps its size and its
                 // distance from the sides, where the corner buttons leave no room to grow
        Top,     // in the HUD band under it, growing with the band
        Bottom,  // to the slider's band (anchored at the screen's bottom)
        World    // over the board at a world height (anchored at the screen's middle)
    };
    Camera* camera = nullptr;
    RectTransform* touchArea = nullptr;  // from the slider's taps up to the ceiling
    float touchAreaBottom = 0;           // canvas units above the slider band's base at 9:16
    // Remembers an element's placement as built (for a 9:16 screen) and keeps it in step.
    void Add(RectTransform* rt, Keep keep, float worldY = 0);

    void Awake() override { Apply(); }
    void LateUpdate() override;
    void Apply();

private:
    struct Item {
        Weak<RectTransform> rt;
        Keep keep;
        Vector2 base;
        Vector3 scale;
        float worldY;
    };
    std::vector<Item> items_;
    Vector2 applied_;
};
