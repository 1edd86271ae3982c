#pragma once

#include "engine/armature/BonePose.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Armature;
struct MovementData;

// What a movement reports to its listener.
enum class MovementEventType {
    // On the first frame after play().
    Start = 0,
    // A movement that does not loop reached its last frame; it stops there.
    Complete = 1,
    // A looping movement wrapped round to its first frame (at most once per frame).
    LoopComplete = 2,
};

// Plays the movements of one armature on its frame timeline: blending in, looping, pausing
// and the movement events. Owned by its Armature and advanced by the armature's per-frame
// update, so it runs on the director's clock.
class ArmatureAnimation {
public:
    using MovementEventCallback =
        std::function<void(Armature*, MovementEventType, const std::string& movementID)>;

    // For play(): the movement's own setting from the file.
    static constexpr int kFromFile = -1;

    explicit ArmatureAnimation(Armature& armature);
    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // Starts a movement from its first frame, replacing what played before. `durationTo` is
    // the number of frames spent blending from the pose shown now into the first frame;
    // `loop` is 0 for once, above 0 for looping. kFromFile takes the file's own setting.
    // Without a blend the first frame shows at once. An unknown name changes nothing.
    void play(const std::string& movementName, int durationTo = kFromFile, int loop = kFromFile);
    // Ends the movement where it stands; the bones keep their pose.
    void stop();
    void pause();
    void resume();

    // A movement is under way: started and not completed, stopped or paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // The movement last started; still set after it completed, empty after stop().
    const std::string& getCurrentMovementID() const { return movementId_; }
    // The frame shown, fractional between whole frames; 0 while blending in.
    float getCurrentFrame() const;

    // Called from the armature's update, with the armature kept alive for the call: it may
    // play, stop, or remove the armature from its parent.
    void setMovementEventCallFunc(MovementEventCallback callback);

private:
    friend class Armature;

    void update(float dt);
    void showFrame(float frame);
    void showBlend(float t);
    float frameAt(double seconds) const;
    // Whether what played before the call still plays as it did (the callback did not play,
    // stop or pause).
    bool emit(MovementEventType type);

    Armature& armature_;
    MovementEventCallback callback_;

    const MovementData* movement_ = nullptr;
    std::string movementId_;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool startPending_ = false;
    // Seconds into the movement proper (after blending in).
    double elapsed_ = 0.0;
    int blendFrames_ = 0;
    double blendElapsed_ = 0.0;
    // The pose shown when play() was called, per bone, blended away from.
    std::vector<BonePose> blendFrom_;
    // Counts play() and stop(), so that code after a callback can tell it was superseded.
    std::uint64_t generation_ = 0;
};

} // namespace eng
