/*
 * Turns an armature definition into a tree of nodes once, at construction, and from then on only
 * rewrites the poses of those nodes. The per-frame update goes to the animation, which samples its
 * movement and calls back into applyPose bone by bone. The node list and the definition's bone
 * list share one index, and parents stand before their children in both; building and posing rely
 * on that order.
 */
#include "engine/armature/Armature.h"

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// A sprite-sheet frame of that name, else a picture file; nullptr if neither exists.
std::shared_ptr<SpriteFrame> findPicture(const std::string& name) {
    if (auto frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
        return frame;
    }
    return SpriteFrame::wholeTexture(TextureCache::getInstance().addImage(name));
}

// Clamped before the cast because a value outside 0 to 255 would not fit the byte: 300 becomes
// 255, and 127.6 rounds to 128.
std::uint8_t toOpacity(float opacity) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 255.0f)));
}

} // namespace

RefPtr<Armature> Armature::create(const std::string& name) {
    auto data = ArmatureDataManager::getInstance().getArmatureData(name);
    if (!data) {
        log::warning("Armature: no armature '%s' registered", name.c_str());
    }
    return create(std::move(data));
}

RefPtr<Armature> Armature::create(std::shared_ptr<const ArmatureData> data) {
    return makeRef<Armature>(std::move(data));
}

// The animation is handed an armature that has no bones yet, which works because its constructor
// merely stores the reference.
Armature::Armature(std::shared_ptr<const ArmatureData> data)
    : data_(std::move(data)), animation_(std::make_unique<ArmatureAnimation>(*this)) {
    buildBones();
    scheduleUpdate();
}

Armature::~Armature() = default;

void Armature::buildBones() {
    if (!data_) {
        return;
    }
    bones_.reserve(data_->bones.size());
    for (const BoneData& boneData : data_->bones) {
        Bone bone;
        if (boneData.displays.empty()) {
            bone.node = Node::create();
        } else {
            RefPtr<Sprite> sprite = Sprite::create();
            bone.sprite = sprite.get();
            bone.node = std::move(sprite);
            for (const std::string& picture : boneData.displays) {
                // A missing picture is stored as null rather than skipped, so that the display
                // indices in the poses still match this list.
                bone.pictures.push_back(findPicture(picture));
                if (!bone.pictures.back()) {
                    log::warning("Armature '%s': bone '%s' has no picture '%s'",
                                 data_->name.c_str(), boneData.name.c_str(), picture.c_str());
                }
            }
        }
        bone.node->setName(boneData.name);
        // The parent's entry already exists here, since a parent has a lower index than its
        // children.
        Node& parent = boneData.parent == BoneData::kNoParent
                           ? static_cast<Node&>(*this)
                           : *bones_[static_cast<std::size_t>(boneData.parent)].node;
        parent.addChild(bone.node, boneData.z);
        // Forces the first picture to be set.
        bone.shown.display = BonePose::kNoDisplay - 1;
        bones_.push_back(std::move(bone));
    }
    // A second pass in index order: applyPose reads the parent's anchor point, so the parent must
    // have its anchor and rest pose before its children are placed.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].node->setAnchorPoint(data_->bones[i].anchor);
        applyPose(i, data_->bones[i].rest);
    }
}

Node* Armature::getBone(std::string_view boneName) const {
    if (!data_) {
        return nullptr;
    }
    const int index = data_->findBone(boneName);
    return index < 0 ? nullptr : bones_[static_cast<std::size_t>(index)].node.get();
}

void Armature::update(float dt) {
    // The movement callback may remove this armature from its parent.
    const RefPtr<Armature> keepAlive(this);
    animation_->update(dt);
}

void Armature::applyPose(std::size_t index, const BonePose& pose) {
    Bone& bone = bones_[index];
    // The picture is replaced only when the index changes; an index outside the list clears the
    // sprite.
    if (bone.sprite != nullptr && pose.display != bone.shown.display) {
        const bool valid =
            pose.display >= 0 && static_cast<std::size_t>(pose.display) < bone.pictures.size();
        bone.sprite->setSpriteFrame(valid ? bone.pictures[static_cast<std::size_t>(pose.display)]
                                          : nullptr);
    }
    // Child bones are placed from their parent bone's pivot rather than from the corner of
    // its picture.
    const int parent = data_->bones[index].parent;
    // This reads the parent as it stands now, so callers must pose bones in index order, or a
    // child would be placed from the parent's previous picture.
    const Vec2 origin =
        parent == BoneData::kNoParent
            ? Vec2()
            : bones_[static_cast<std::size_t>(parent)].node->getAnchorPointInPoints();
    bone.node->setPosition(pose.position + origin);
    bone.node->setScale(pose.scaleX, pose.scaleY);
    bone.node->setRotation(pose.rotation);
    bone.node->setOpacity(toOpacity(pose.opacity));
    // Kept for two readers: the picture comparison in the next call, and play(), which copies it
    // as the start of a blend.
    bone.shown = pose;
}

} // namespace eng
