#pragma once
// Transform: an object's local position, rotation and scale, its parent and children.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Vector3 position() const;
    void SetPosition(Vector3 p);
    // 2D rotation about z, degrees.
    float localRotation() const { return localAngle_; }
    void SetLocalRotation(float degrees);
    float rotation() const;
    void SetRotation(float degrees);
    Vector3 localEulerAngles() const { return {0, 0, localAngle_}; }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(e.z); }
    Vector3 eulerAngles() const { return {0, 0, rotation()}; }
    void SetEulerAngles(Vector3 e) { SetRotation(e.z); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 lossyScale() const;

    Vector3 up() const;
    Vector3 right() const;
    void Translate(Vector3 d) { SetPosition(position() + d); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(size_t(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view childName) const;  // direct child by name
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    // Bumped on every change of this transform or an ancestor (physics and
    // renderers re-read world poses only when it moved).
    uint64_t changeStamp() const;

private:
    friend class GameObject;
    friend class World;
    void Touch();
    Vector3 localPosition_;
    float localAngle_ = 0;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t stamp_ = 1;
};
