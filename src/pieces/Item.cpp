#include "pieces/Item.h"
#include "platform/core/Assert.h"

#include <iterator>
#include <string>

#include "pieces/ControlSound.h"
#include "pieces/Effects.h"
#include "pieces/Layers.h"
#include "pieces/ObjectPoolerManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Draw.h"
#include "platform/render/Render.h"
#include "play/GameControll.h"
#include "store/AccessOptions.h"
#include "store/PieceCode.h"

namespace {
// The play scene always has its pools and its controller; a brick lives only there.
ObjectPoolerManager* Pools() { return BV_EXPECT(ObjectPoolerManager::Instance()); }

// Width of a number of `digits` digits, in heights of its font (the font's digits all have
// the same advance). Measured once per length; without the font, a typical bold digit.
float NumberWidthPerHeight(size_t digits) {
    constexpr int kProbePixels = 100;
    static float cached[16] = {};
    if (digits == 0) return 0;
    if (digits >= std::size(cached)) return NumberWidthPerHeight(std::size(cached) - 1) * float(digits) / 15.0f;
    float& w = cached[digits];
    if (w == 0) {
        float measured = Draw::MeasureText(std::string(digits, '0'), kProbePixels).x / float(kProbePixels);
        w = measured > 0 ? measured : 0.7f * float(digits);
    }
    return w;
}
}  // namespace

Sprite* Item::SpriteForColor(int index) const {
    switch (index) {
        case 0: return red;
        case 1: return blue;
        case 2: return green;
        case 3: return extremeBlue;
        case 4: return orange;
        case 5: return pink;
        case 6: return moreBlue;
        case 7: return yellow;
        default: return nullptr;
    }
}

void Item::SetColor() {
    colorValue = ColorIndex(value);
    if (colorValue < 0 || colorValue > 7) return;
    if (AccessOptions::motionReduced && colourShownAt_ >= 0 && Time::unscaledTime - colourShownAt_ < kCalmColourGap) {
        colourHeld_ = true;  // shown once the gap has passed
        return;
    }
    ShowColour();
}

void Item::ShowColour() {
    colourHeld_ = false;
    colourShownAt_ = Time::unscaledTime;
    Sprite* mark = markBands ? marked[size_t(colorValue)] : nullptr;
    sprite->SetSprite(mark ? mark : SpriteForColor(colorValue));
}

void Item::LateUpdate() {
    if (colourHeld_ && Time::unscaledTime - colourShownAt_ >= kCalmColourGap) ShowColour();
}

void Item::ShowValue() {
    text->SetText(std::to_string(value));
    FitNumber();
}

void Item::FitNumber() {
    if (numberWidth <= 0) return;
    if (numberSize_ <= 0) numberSize_ = text->characterSize();
    const float size = numberSize_ * numberScale;
    const float height = size * float(text->fontSize()) * 0.1f;  // world units
    const float width = NumberWidthPerHeight(text->text().size()) * height;
    text->SetCharacterSize(width > numberWidth ? size * numberWidth / width : size);
}

void Item::OnEnable() {
    colourShownAt_ = -1;  // a brick coming on shows its own colour at once
    colourHeld_ = false;
    if (none) SetColor();
    ShowValue();
}

// --- the controller's per-cell lists ------------------------------------------------------

int Item::Key() const {
    auto& keys = GameControll::keysDim;
    return stt >= 0 && size_t(stt) < keys.size() ? keys[size_t(stt)] : 0;
}

void Item::SetKey(int code) {
    auto& keys = GameControll::keysDim;
    if (stt >= 0 && size_t(stt) < keys.size()) keys[size_t(stt)] = code;
}

void Item::SetCellValue(int v) {
    GameControll* gc = BV_EXPECT(GameControll::instane.get());
    if (gc && stt >= 0 && size_t(stt) < gc->values.size()) gc->values[size_t(stt)] = v;
}

// --- hits and blasts ----------------------------------------------------------------------

void Item::GetEffect() {
    ObjectPoolerManager* m = Pools();
    if (!m || AccessOptions::motionReduced) return;  // no hit flashes with reduce motion
    Vector3 at = transform->position();
    if (effectSquare) Flash(m->effectTouchSquarePooler, 0, at);
    if (effectTgbl) Flash(m->effectTouchTgblPlooer, 1, at);
    if (effectTgbr) Flash(m->effectTouchTgbrPooler, 2, at);
    if (effectTgtl) Flash(m->effectTouchTgtlPlooer, 3, at);
    if (effectTgtr) Flash(m->effectTouchTgtrPooler, 4, at);
}

// In a big volley a brick takes several hits a frame. Their flashes would start at one spot
// within a few frames and run nearly the same course, drawn over one another: the newest one
// is drawn once more for each instead.
void Item::Flash(ObjectPooler* pool, size_t kind, Vector3 at) {
    Weak<EffectTouch>& shown = flashes_[kind];
    if (EffectTouch* fx = shown.get(); fx && fx->Join(at)) return;
    shown = pool->Spawn(at)->GetComponent<EffectTouch>();
}

void Item::TakeDamage() {
    value -= 1;
    GetEffect();
    // A double brick keeps its true number from now on.
    if (Key() == int(PieceCode::SquareDouble)) SetKey(int(PieceCode::Square));
    SetCellValue(value);
    ControlSound::TouchItem();
    if (value <= 0) {
        SetKey(int(PieceCode::Empty));
        if (horizontal) {
            ControlSound::Boom();
            HorizontalBom();
        }
        if (vertical) {
            ControlSound::Boom();
            VerticalBom();
        }
        if (cross) {
            ControlSound::Boom();
            HorizontalBom();
            VerticalBom();
        }
        if (square) {
            ControlSound::Boom();
            SquareBom();
        }
        Break();
    }
    if (none) SetColor();
    ShowValue();
}

void Item::Bom() {
    ReleasePatterns();
    SetKey(int(PieceCode::Empty));  // the number is left as it was
    Break();
}

void Item::ReleasePatterns() {
    if (horizontal) HorizontalBom();
    if (vertical) VerticalBom();
    if (cross) {
        HorizontalBom();
        VerticalBom();
    }
    if (square) SquareBom();
}

void Item::Break() {
    if (GameControll* gc = BV_EXPECT(GameControll::instane.get())) gc->CalculateScore();
    // Debris flies off a broken brick, but not with reduce motion.
    if (ObjectPoolerManager* m = Pools(); m && !AccessOptions::motionReduced)
        m->brokenPooler->Spawn(transform->position());
    gameObject->SetActive(false);
}

void Item::HorizontalBom() {
    if (ObjectPoolerManager* m = Pools()) m->effectBoomHorizontalPooler->Spawn({0, transform->position().y, 0});
}

void Item::VerticalBom() {
    if (ObjectPoolerManager* m = Pools())
        m->effectBoomVerticalPooler->Spawn({transform->position().x, kVerticalBlastY, 0});
}

void Item::SquareBom() {
    if (ObjectPoolerManager* m = Pools()) m->effectBoomSquarePooler->Spawn(transform->position());
}

// --- contacts -----------------------------------------------------------------------------

void Item::OnCollisionEnter2D(const Collision2D&) { TakeDamage(); }

void Item::OnTriggerEnter2D(Collider2D* other) {
    switch (other->gameObject->layer) {
        case Layers::Blast: Bom(); break;
        case Layers::Clearing: gameObject->SetActive(false); break;
        case Layers::LaserBeam: {
            // One beam object may stand for several fired together: a hit for each, as long
            // as the brick stands (a broken brick receives no more enters).
            const auto* beam = other->gameObject->GetComponent<OffGameObject>();
            for (int n = beam ? beam->copies() : 1; n > 0 && isActiveAndEnabled(); --n) TakeDamage();
            break;
        }
        default: break;
    }
}
