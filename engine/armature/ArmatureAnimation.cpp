/*
 * Runs one movement at a time as a small state machine: play() sets the state, and each update
 * reports a pending start, then spends its time on the blend, then on the movement itself. Elapsed
 * seconds become a frame number, the bone tracks are sampled at that frame, and the poses go to
 * the armature. Callbacks may change this state in the middle of an update, so the state is
 * settled before an event goes out and checked afterwards if work remains.
 */
#include "engine/armature/ArmatureAnimation.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureData.h"
#include "engine/base/Log.h"
#include "engine/base/TimeTolerance.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

ArmatureAnimation::ArmatureAnimation(Armature& armature) : armature_(armature) {}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    const ArmatureData* data = armature_.getArmatureData();
    const MovementData* movement = data != nullptr ? data->findMovement(movementName) : nullptr;
    if (movement == nullptr) {
        log::warning("ArmatureAnimation: no movement '%s' in armature '%s'", movementName.c_str(),
                     data != nullptr ? data->name.c_str() : "");
        return;
    }
    ++generation_;
    movement_ = movement;
    movementId_ = movementName;
    // Values below 0 other than kFromFile count as playing once.
    loop_ = loop == kFromFile ? movement->loop : loop > 0;
    blendFrames_ = durationTo == kFromFile ? movement->transition : std::max(durationTo, 0);
    blendElapsed_ = 0.0;
    elapsed_ = 0.0;
    playing_ = true;
    paused_ = false;
    startPending_ = true;
    if (blendFrames_ == 0) {
        showFrame(0.0f);
    } else {
        // The starting poses are copied because showBlend overwrites the shown ones; blending from
        // those would start from a moved pose on each update.
        const std::size_t boneCount = armature_.getArmatureData()->bones.size();
        blendFrom_.clear();
        for (std::size_t i = 0; i < boneCount; ++i) {
            blendFrom_.push_back(armature_.shownPose(i));
        }
    }
}

void ArmatureAnimation::stop() {
    ++generation_;
    movement_ = nullptr;
    movementId_.clear();
    playing_ = false;
    paused_ = false;
    startPending_ = false;
}

void ArmatureAnimation::pause() {
    if (movement_ != nullptr && playing_) {
        paused_ = true;
    }
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

bool ArmatureAnimation::isPlaying() const {
    return movement_ != nullptr && playing_ && !paused_;
}

float ArmatureAnimation::getCurrentFrame() const {
    return blendFrames_ > 0 ? 0.0f : frameAt(elapsed_);
}

void ArmatureAnimation::setMovementEventCallFunc(MovementEventCallback callback) {
    callback_ = std::move(callback);
}

void ArmatureAnimation::update(float dt) {
    if (!isPlaying()) {
        return;
    }
    // The flag is cleared before the callback runs, because a play() inside it sets the flag again
    // for the new movement.
    if (startPending_) {
        startPending_ = false;
        if (!emit(MovementEventType::Start)) {
            // After a stop() in the callback movement_ is null, so nothing below may run.
            return;
        }
    }

    const double fps = movement_->fps;
    if (blendFrames_ > 0) {
        blendElapsed_ += dt;
        // Six frames at 60 fps make 0.1 s; if an update brings the blend to 0.11 s, the movement
        // starts 0.01 s in, at frame 0.6.
        const double blendLength = blendFrames_ / fps;
        if (!hasReached(blendElapsed_, blendLength)) {
            showBlend(static_cast<float>(blendElapsed_ / blendLength));
            return;
        }
        // The time beyond the blend already counts for the movement.
        elapsed_ = std::max(0.0, blendElapsed_ - blendLength);
        blendFrames_ = 0;
    } else {
        elapsed_ += dt;
    }

    const double length = movement_->durationSeconds();
    if (!hasReached(elapsed_, length)) {
        showFrame(frameAt(elapsed_));
        return;
    }
    if (!loop_) {
        // The end state is written before the event, so a play() from the callback is not
        // overwritten and isPlaying() is already false there.
        elapsed_ = length;
        playing_ = false;
        showFrame(static_cast<float>(movement_->duration));
        emit(MovementEventType::Complete);
        return;
    }
    // A time a hair short of a whole number of loops counts as that many loops.
    elapsed_ = std::max(0.0, std::fmod(elapsed_ + kTimeTolerance, length) - kTimeTolerance);
    // With a length of 0.5 s, 1.2 s wraps to 0.2 s, which is frame 12 at 60 fps; the two loops
    // passed give one event.
    showFrame(frameAt(elapsed_));
    emit(MovementEventType::LoopComplete);
}

float ArmatureAnimation::frameAt(double seconds) const {
    if (movement_ == nullptr) {
        return 0.0f;
    }
    const double frame = seconds * movement_->fps;
    // Frame deltas are not exact in binary: land on whole frames that are within the time
    // tolerance, so that a key is shown exactly on its frame.
    const double whole = std::round(frame);
    // The tolerance is in seconds, so it is multiplied by fps to be compared with a distance in
    // frames.
    return static_cast<float>(std::abs(frame - whole) <= kTimeTolerance * movement_->fps ? whole
                                                                                         : frame);
}

// Needs a current movement with a track for each bone, and goes in index order so that parents are
// posed first.
void ArmatureAnimation::showFrame(float frame) {
    const auto& bones = armature_.getArmatureData()->bones;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        armature_.applyPose(i, movement_->tracks[i].sample(frame, bones[i].rest));
    }
}

void ArmatureAnimation::showBlend(float t) {
    const auto& bones = armature_.getArmatureData()->bones;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BonePose first = movement_->tracks[i].sample(0.0f, bones[i].rest);
        BonePose pose = BonePose::between(blendFrom_[i], first, t);
        // The movement's pictures show from the start of the blend.
        pose.display = first.display;
        armature_.applyPose(i, pose);
    }
}

// A play() or stop() in the callback shows as a changed generation; a pause() leaves that alone
// and is caught by isPlaying().
bool ArmatureAnimation::emit(MovementEventType type) {
    const std::uint64_t generation = generation_;
    if (callback_) {
        // Copies: the callback may replace itself or play another movement.
        const MovementEventCallback callback = callback_;
        const std::string movementId = movementId_;
        callback(&armature_, type, movementId);
    }
    return generation == generation_ && isPlaying();
}

} // namespace eng
