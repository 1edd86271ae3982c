#pragma once

#include "engine/scene/Layer.h"

#include <optional>
#include <string>

namespace eng {
class Sprite;
class Touch;
class Widget;
} // namespace eng

// How a modal panel pops in: from `startScale` (or the layout's own scale) up to `peakScale`
// in 0.2 s with a sine ease-out, then back to `settleScale` in 0.15 s.
struct PopIn {
    std::optional<float> startScale;
    float peakScale = 1.0f;
    float settleScale = 1.0f;
};

// The look and feel every modal layer of the game shares (the pause and game-over overlays,
// the confirmation dialog): the whole screen dimmed by a mask, a listener that claims and
// swallows every touch so nothing below can be touched, and a panel that pops in.
class ModalLayer : public eng::Layer {
public:
    static constexpr int kMaskZ = 30;
    static constexpr int kPanelZ = 40;
    // The mask picture is this many units high; scaled by the visible height over it.
    static constexpr float kMaskPictureHeight = 128.0f;
    static constexpr float kPopInRiseTime = 0.2f;
    static constexpr float kPopInSettleTime = 0.15f;

    ~ModalLayer() override;

    // Touch down claims the touch; moving and lifting it do nothing.
    virtual bool onTouchBegan(const eng::Touch& touch);
    virtual void onTouchMoved(const eng::Touch& touch);
    virtual void onTouchEnded(const eng::Touch& touch);

    eng::Sprite* getMask() const { return mask; }

    // The mask follows the visible area.
    void onViewResized() override;
    // Root widget of the panel's layout; null until loaded (or if the file is missing).
    eng::Widget* getLayout() const { return layout; }

protected:
    ModalLayer();

    // The mask over the whole visible area (z 30) and the swallowing listener at this
    // layer's scene-graph priority. Done once per layer.
    void dimAndTakeTouches();
    void fitMask();
    // Loads `file` as the panel, starts its pop-in, places it at (W / 2, H * heightFraction)
    // and adds it at z 40. Null (and nothing added) if the layout cannot be read.
    eng::Widget* popInPanel(const std::string& file, const PopIn& popIn, float heightFraction);
    // Whether a touch ended outside the panel (false while there is none): a click beside a
    // panel that only shows something closes it.
    bool isOutsidePanel(const eng::Touch& touch) const;

    eng::Sprite* mask = nullptr;
    eng::Widget* layout = nullptr;
};
