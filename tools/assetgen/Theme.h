#pragma once

#include "Rgba.h"

#include <array>

namespace assetgen::theme {

// The nine block colours, picture numbers 0 to 8: hues spread round the wheel so that
// neighbours on the board stay apart.
inline constexpr std::array<Rgba, 9> kBlockColours = {
    Rgba::hex(0xF0474F), // red
    Rgba::hex(0xFF8A26), // orange
    Rgba::hex(0xFFCC29), // yellow
    Rgba::hex(0x9AD63A), // lime
    Rgba::hex(0x22C17A), // green
    Rgba::hex(0x26C2E8), // cyan
    Rgba::hex(0x3D78F7), // blue
    Rgba::hex(0x9A5AF3), // purple
    Rgba::hex(0xF455AE), // pink
};

// Night-blue surroundings.
inline constexpr Rgba kSkyTop = Rgba::hex(0x1B2453);
inline constexpr Rgba kSkyMiddle = Rgba::hex(0x121938);
inline constexpr Rgba kSkyBottom = Rgba::hex(0x0A0E22);

// Panels, plates and the board frame.
inline constexpr Rgba kPanelTop = Rgba::hex(0x2B3672);
inline constexpr Rgba kPanelBottom = Rgba::hex(0x1C2354);
inline constexpr Rgba kPanelRim = Rgba::hex(0x5A6CCB);
inline constexpr Rgba kFrameFill = Rgba::hex(0x161C3B);
inline constexpr Rgba kWell = Rgba::hex(0x0E1330);
inline constexpr Rgba kTileA = Rgba::hex(0x27305A);
inline constexpr Rgba kTileB = Rgba::hex(0x1F2649);

// Buttons.
inline constexpr Rgba kGreen = Rgba::hex(0x2FBF66);
inline constexpr Rgba kOrange = Rgba::hex(0xFF8426);
inline constexpr Rgba kBlue = Rgba::hex(0x3A7FF2);
inline constexpr Rgba kRed = Rgba::hex(0xEC4855);
inline constexpr Rgba kGold = Rgba::hex(0xFFB21F);
inline constexpr Rgba kSlate = Rgba::hex(0x5060A6);
inline constexpr Rgba kMuted = Rgba::hex(0x5B6079);
inline constexpr Rgba kPurple = Rgba::hex(0x8B58EE);

inline constexpr Rgba kWhite = Rgba::hex(0xFFFFFF);
inline constexpr Rgba kInk = Rgba::hex(0x0B0F24);
inline constexpr Rgba kGoldLight = Rgba::hex(0xFFF1A8);
inline constexpr Rgba kGoldDeep = Rgba::hex(0xFF9A12);
inline constexpr Rgba kCaption = Rgba::hex(0xA9B6F2);

} // namespace assetgen::theme
