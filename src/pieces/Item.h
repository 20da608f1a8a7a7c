#pragma once
// The numbered brick: square, double square, the four triangles and the four bomb bricks
// are all this component, differing only in their templates. A hit lowers the number, zero
// breaks the brick; a bomb brick that breaks releases blasts that destroy what they touch.
// The brick writes its state into the controller's per-cell lists through `stt`.
#include <array>
#include <cstdint>

#include "pieces/PieceSettings.h"
#include "platform/core/Object.h"
#include "platform/core/Wiring.h"

struct Sprite;
class SpriteRenderer;
class TextMesh;
class EffectTouch;
class ObjectPooler;

class Item : public Component {
public:
    void CheckWiring(Wiring& w) const override {
        w.Need("sprite", sprite);
        w.Need("text", text);
    }
    int value = 0;  // hits still needed
    Sprite* blue = nullptr;
    Sprite* moreBlue = nullptr;
    Sprite* extremeBlue = nullptr;
    Sprite* green = nullptr;
    Sprite* red = nullptr;
    Sprite* yellow = nullptr;
    Sprite* orange = nullptr;
    Sprite* pink = nullptr;
    // The same pictures with their band's mark, shown while markBands is on (the
    // "colour-blind" setting); an empty entry falls back to the plain picture.
    std::array<Sprite*, 8> marked{};
    static inline bool markBands = false;
    // The numbers drawn this many times larger (the large-text setting), still inside the brick.
    static inline float numberScale = 1;
    int stt = 0;  // cell index in the controller's lists
    SpriteRenderer* sprite = nullptr;
    TextMesh* text = nullptr;
    bool none = false;  // plain brick: its sprite follows its number
    bool horizontal = false, vertical = false, cross = false, square = false;  // bomb patterns
    bool effectSquare = false, effectTgtl = false, effectTgtr = false, effectTgbl = false,
         effectTgbr = false;  // touch flashes shown on a hit
    int colorValue = 0;       // colour index last computed
    // Widest the number may be drawn, world units: longer numbers are drawn smaller so they
    // stay inside the brick. Template setting; 0: never shrunk.
    float numberWidth = 0;

    // World y of the vertical blast's centre: the middle of the board.
    static constexpr float kVerticalBlastY = PieceSettings::kBoardMiddleY;

    void SetColor();
    void ShowValue();
    void TakeDamage();
    void Bom();
    void HorizontalBom();
    void VerticalBom();
    void SquareBom();
    void GetEffect();

    // The colour index for a number: remainder of 8 with the sign of the number.
    static int ColorIndex(int value) { return value % 8; }
    // The sprite of a colour index 0 to 7, nullptr for any other index.
    Sprite* SpriteForColor(int index) const;

    // With reduce motion a brick's picture changes at most this often (real seconds): its
    // colour steps at every hit, and a brick under a stream of balls would flash.
    static constexpr float kCalmColourGap = 0.34f;

    void OnEnable() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void ShowColour();
    bool colourHeld_ = false;  // a colour waits for kCalmColourGap to pass
    float colourShownAt_ = -1;
    void ReleasePatterns();
    void Break();  // cell emptied, score, debris, off
    void SetKey(int code);
    int Key() const;
    void SetCellValue(int v);
    void FitNumber();
    void Flash(ObjectPooler* pool, size_t kind, Vector3 at);
    float numberSize_ = 0;  // the text's character size as the template set it
    // The newest flash of each kind: a further hit while it is new joins it
    // (EffectTouch::Join) instead of taking another object from the pool.
    std::array<Weak<EffectTouch>, 5> flashes_{};
};
