#pragma once

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/BonePose.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Sprite;
struct ArmatureData;
struct SpriteFrame;

// A skeletal animation: a tree of bone nodes built from an armature definition and posed by
// its animation. A bone showing a picture is a Sprite, any other bone a plain Node; bones
// are children of their parent bone (root bones of the armature), named after the bone.
// The armature's position is the skeleton's origin; its own content size is zero.
//
// Pictures are sprite-sheet frames or picture files, looked up when the armature is made:
// load the sheets first. A missing picture leaves its bone empty.
class Armature : public Node {
public:
    // From the process-wide ArmatureDataManager. An unknown name gives an empty armature that
    // draws nothing and whose movements are all unknown.
    static RefPtr<Armature> create(const std::string& name);
    // A null definition gives an empty armature.
    static RefPtr<Armature> create(std::shared_ptr<const ArmatureData> data);

    explicit Armature(std::shared_ptr<const ArmatureData> data);
    ~Armature() override;

    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    // nullptr for an empty armature.
    const ArmatureData* getArmatureData() const { return data_.get(); }
    // The node of a bone; nullptr if there is no bone of that name.
    Node* getBone(std::string_view boneName) const;

    // Advances the animation; called once per frame while the armature runs.
    void update(float dt) override;

private:
    friend class ArmatureAnimation;

    struct Bone {
        RefPtr<Node> node;
        // The same node when the bone shows pictures, else null.
        Sprite* sprite = nullptr;
        // Resolved BoneData::displays; null where a picture is missing.
        std::vector<std::shared_ptr<SpriteFrame>> pictures;
        BonePose shown;
    };

    void buildBones();
    void applyPose(std::size_t bone, const BonePose& pose);
    const BonePose& shownPose(std::size_t bone) const { return bones_[bone].shown; }

    std::shared_ptr<const ArmatureData> data_;
    std::vector<Bone> bones_;
    std::unique_ptr<ArmatureAnimation> animation_;
};

} // namespace eng
