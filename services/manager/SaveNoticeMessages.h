#pragma once

#include "engine/storage/StoreHealth.h"

#include <string>
#include <vector>

// The save notice's messages that never change, each with the picture the asset generator
// draws of it (res/images), so that the player is told even where no font can be opened at run
// time. The game and the generator both take the words from here.

// "Progress is not being saved: the disk is full", ... ("" for None).
std::string notSavingText(eng::StoreProblem problem);

// "notice-disk-full.png", ... ("" for None).
std::string notSavingPicture(eng::StoreProblem problem);

// After a damaged save file was set aside. The notice itself names the file it was kept as;
// the picture says the same without the name.
inline constexpr const char* kDamagedKeptText =
    "The save file was damaged: it was kept and a new one was started";
inline constexpr const char* kDamagedKeptPicture = "notice-damaged-kept.png";

// The pictures are drawn at this many times the size the notice shows them at, for sharp
// letters on dense screens.
inline constexpr float kNoticePictureScale = 2.0f;

struct NoticePicture {
    std::string picture;
    std::string text;
};

// Every message above with its picture: one per problem, then the damaged file's.
std::vector<NoticePicture> saveNoticePictures();
