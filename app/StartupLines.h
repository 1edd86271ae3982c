#pragma once

// The fixed lines of the page shown when the game cannot start, with the pictures of them that
// the asset generator draws into res/images, for systems where no font can be opened at run
// time. The page's other lines name the missing files and are drawn with a font.
inline constexpr const char* kCannotStartText = "The game cannot start";
inline constexpr const char* kCannotStartPicture = "startup-cannot-start.png";
inline constexpr const char* kReinstallText = "Installing the game again restores its files.";
inline constexpr const char* kReinstallPicture = "startup-reinstall.png";

// The pictures are drawn at this many times the page's text size.
inline constexpr float kStartupPictureScale = 2.0f;
