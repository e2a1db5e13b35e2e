#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/scene/animator.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/camera.h"
#include "engine/scene/line_renderer.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "engine/scene/transform2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

namespace engine {

// One object of a scene: a name, a transform relative to its parent, an
// active flag, children it owns, optional parts (sprite, line, particles,
// animator, camera; on the canvas a rectangle, image, label, button, group)
// and behaviours. Nodes never draw themselves; the render pass walks the tree.
// As an Owner, a node takes its sequences and tweens with it when it dies.
class Node : public Owner {
  public:
    explicit Node(std::string name = {});
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A deep copy of this node and its children with all their parts but no
    // behaviours; the copy has no parent.
    std::unique_ptr<Node> Clone() const;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Transform relative to the parent. Rotation is about z, in degrees.
    Vec3 localPosition() const { return position_; }
    void SetLocalPosition(Vec3 position);
    Vec3 localScale() const { return scale_; }
    void SetLocalScale(Vec3 scale);
    float rotation() const { return rotation_; }
    void SetRotation(float degrees);

    // The world transform through all parents (canvas elements use the canvas
    // layout instead; see Canvas).
    Transform2D WorldTransform() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    Vec3 WorldToLocal(Vec3 world) const;
    Vec3 LocalToWorld(Vec3 local) const;

    bool activeSelf() const { return active_; }
    void SetActive(bool active);
    bool ActiveInHierarchy() const;
    int layer() const { return layer_; }
    void SetLayer(int layer, bool withChildren = true);

    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t index) const;
    // Takes ownership of child and puts it last among the children.
    Node& AddChild(std::unique_ptr<Node> child);
    Node& CreateChild(std::string name);
    // Moves this node under another parent, keeping its local transform.
    void SetParent(Node& parent);
    std::unique_ptr<Node> DetachFromParent();
    std::size_t SiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Walks names separated by '/' from this node's children, e.g.
    // "Panel/Button"; inactive nodes are found too. Null when absent.
    Node* Find(std::string_view path);
    const Node* Find(std::string_view path) const;

    // Marks the node for removal at the end of the frame; it stays usable
    // until then.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    Sprite& AddSprite() { return Add(sprite_); }
    Sprite* sprite() { return Get(sprite_); }
    const Sprite* sprite() const { return Get(sprite_); }
    LineRenderer& AddLine() { return Add(line_); }
    LineRenderer* line() { return Get(line_); }
    const LineRenderer* line() const { return Get(line_); }
    ParticleSystem& AddParticles() { return Add(particles_); }
    // Particle and camera settings are plain fields, so asking for them to
    // change them counts as a change of the picture.
    ParticleSystem* particles() { return Touch(particles_); }
    const ParticleSystem* particles() const { return Get(particles_); }
    Animator& AddAnimator() { return Add(animator_); }
    Animator* animator() { return Get(animator_); }
    const Animator* animator() const { return Get(animator_); }
    Camera& AddCamera() { return Add(camera_); }
    Camera* camera() { return Touch(camera_); }
    const Camera* camera() const { return Get(camera_); }

    RectTransform& AddRect() { return Add(rect_); }
    RectTransform* rect() { return Get(rect_); }
    const RectTransform* rect() const { return Get(rect_); }
    Image& AddImage() { return Add(image_); }
    Image* image() { return Get(image_); }
    const Image* image() const { return Get(image_); }
    Label& AddLabel() { return Add(label_); }
    Label* label() { return Get(label_); }
    const Label* label() const { return Get(label_); }
    Button& AddButton() { return Add(button_); }
    Button* button() { return Get(button_); }
    const Button* button() const { return Get(button_); }
    ScrollView& AddScrollView() { return Add(scroll_); }
    ScrollView* scrollView() { return Get(scroll_); }
    const ScrollView* scrollView() const { return Get(scroll_); }
    CanvasGroup& AddCanvasGroup() { return Add(group_); }
    CanvasGroup* canvasGroup() { return Get(group_); }
    const CanvasGroup* canvasGroup() const { return Get(group_); }

    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *behaviour;
        ref.node_ = this;
        behaviours_.push_back(std::move(behaviour));
        return ref;
    }
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  private:
    friend class SceneTree;
    // Whether any node was marked since the last end-of-frame sweep.
    static bool AnyDestroyPending();
    static void ClearDestroyPending();

    template <class T>
    static T& Add(std::optional<T>& part) {
        if (!part) part.emplace();
        SceneChanges::Mark();
        return *part;
    }
    template <class T>
    static T* Get(std::optional<T>& part) {
        return part ? &*part : nullptr;
    }
    template <class T>
    static const T* Get(const std::optional<T>& part) {
        return part ? &*part : nullptr;
    }
    template <class T>
    static T* Touch(std::optional<T>& part) {
        if (part) SceneChanges::Mark();
        return Get(part);
    }

    std::string name_;
    Vec3 position_;
    Vec3 scale_{1, 1, 1};
    float rotation_ = 0;
    bool active_ = true;
    bool destroyed_ = false;
    int layer_ = kLayerDefault;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;

    std::optional<Sprite> sprite_;
    std::optional<LineRenderer> line_;
    std::optional<ParticleSystem> particles_;
    std::optional<Animator> animator_;
    std::optional<Camera> camera_;
    std::optional<RectTransform> rect_;
    std::optional<Image> image_;
    std::optional<Label> label_;
    std::optional<Button> button_;
    std::optional<CanvasGroup> group_;
    std::optional<ScrollView> scroll_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace engine
