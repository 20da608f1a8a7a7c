// The UI part of the demo scene, in the band under the board: a title, a slider whose value
// drives a round fill, and a button that puts the slider back to the middle.
#include "art/SpriteArt.h"
#include "platform/ui/UI.h"

namespace {
Image* MakeImage(const char* name, Transform* parent, ArtId art, Color color) {
    GameObject* g = UI::CreateElement(name, parent);
    auto* img = g->AddComponent<Image>();
    img->SetSprite(SpriteArt::Get(art));
    img->SetColor(color);
    return img;
}

Text* MakeText(const char* name, Transform* parent, const std::string& text, int size, TextAnchor align) {
    GameObject* g = UI::CreateElement(name, parent);
    auto* t = g->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->SetColor(Color::FromRGB(0xf1f3f8));
    t->SetRaycastTarget(false);
    return t;
}
}  // namespace

void BuildUIShowcase() {
    GameObject* canvas = UI::CreateCanvas("UI Canvas");
    Transform* root = canvas->transform;

    Text* title = MakeText("UI title", root, "UI <size=26>canvas 1080 x 1920</size>", 38, TextAnchor::UpperLeft);
    title->rectTransform()->Place({0, 1}, {0, 1}, {24, -18}, {520, 60});
    title->rectTransform()->SetPivot({0, 1});

    // Round fill: a dim ring behind, the value swept clockwise from the top.
    Image* ringBack = MakeImage("Fill back", root, ArtId::Circle, Color::FromRGB(0x2a3042));
    ringBack->rectTransform()->Place({0, 0}, {0, 0}, {110, 100}, {130, 130});
    Image* ring = MakeImage("Fill", ringBack->transform, ArtId::Circle, Color::FromRGB(0x3ddc97));
    ring->rectTransform()->Stretch(10);
    ring->SetFillMethod(FillMethod::Radial360);
    ring->SetFillOrigin(FillOrigin::Top);
    ring->SetFillAmount(0.5f);
    Text* percent = MakeText("Fill label", ringBack->transform, "50", 40, TextAnchor::MiddleCenter);
    percent->rectTransform()->Stretch();
    percent->SetColor(Color::FromRGB(0x12141c));

    // Slider: a bar, its fill up to the value and a round handle.
    GameObject* sliderObj = UI::CreateElement("Slider", root);
    sliderObj->GetComponent<RectTransform>()->Place({0.5f, 0}, {0.5f, 0}, {-20, 100}, {560, 44});
    auto* bar = sliderObj->AddComponent<Image>();
    bar->SetSprite(SpriteArt::Get(ArtId::RoundedSquare));
    bar->SetColor(Color::FromRGB(0x2a3042));
    Image* fill = MakeImage("Fill", sliderObj->transform, ArtId::RoundedSquare, Color::FromRGB(0x4cc9f0));
    fill->rectTransform()->Place({0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    Image* handle = MakeImage("Handle", sliderObj->transform, ArtId::Circle, Color::white());
    handle->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {76, 76});
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->SetFillRect(fill->rectTransform());
    slider->SetHandleRect(handle->rectTransform());
    slider->SetValueWithoutNotify(0.5f);
    Weak<Image> ringRef = ring;
    Weak<Text> percentRef = percent;
    slider->onValueChanged.AddListener([ringRef, percentRef](float v) {
        if (Image* r = ringRef.get()) r->SetFillAmount(v);
        if (Text* t = percentRef.get()) t->SetText(std::to_string(Mathf::RoundToInt(v * 100)));
    });

    // Button with a label: back to the middle.
    Image* button = MakeImage("Reset button", root, ArtId::RoundedSquare, Color::FromRGB(0xef476f));
    button->rectTransform()->Place({1, 0}, {1, 0}, {-120, 100}, {190, 96});
    Text* label = MakeText("Label", button->transform, "Reset", 40, TextAnchor::MiddleCenter);
    label->rectTransform()->Stretch();
    Weak<Slider> sliderRef = slider;
    button->gameObject->AddComponent<Button>()->onClick.Add([sliderRef] {
        if (Slider* s = sliderRef.get()) s->SetValue(0.5f);
    });
}
