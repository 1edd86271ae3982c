/*
 * Turns a storage problem into the sentence the player reads and the name of the picture that
 * shows it. Both lookups treat None as "nothing to say" and give an empty string. The list builder
 * walks the problems through the same two functions, so a picture and its words are made from one
 * value and cannot drift apart.
 */
#include "services/manager/SaveNoticeMessages.h"

namespace {

// The reason's part of its picture's name.
const char* problemSlug(eng::StoreProblem problem) {
    using eng::StoreProblem;
    switch (problem) {
    case StoreProblem::None:
        return "";
    case StoreProblem::DiskFull:
        return "disk-full";
    case StoreProblem::ReadOnly:
        return "read-only";
    case StoreProblem::NoPermission:
        return "no-permission";
    case StoreProblem::Locked:
        return "locked";
    case StoreProblem::NotAFile:
        return "not-a-file";
    case StoreProblem::NoFolder:
        return "no-folder";
    case StoreProblem::NotAStore:
        return "not-a-store";
    case StoreProblem::Unreadable:
        return "unreadable";
    case StoreProblem::Damaged:
        return "damaged";
    case StoreProblem::CannotOpen:
        return "cannot-open";
    }
    // Reached only by a value outside the named problems, such as a cast integer. The switch has
    // no default, which lets a compiler warn about a new problem without a slug.
    return "cannot-open";
}

} // namespace

std::string notSavingText(eng::StoreProblem problem) {
    if (problem == eng::StoreProblem::None) {
        return "";
    }
    return "Progress is not being saved: " + std::string(eng::describeProblem(problem));
}

std::string notSavingPicture(eng::StoreProblem problem) {
    if (problem == eng::StoreProblem::None) {
        return "";
    }
    return "notice-" + std::string(problemSlug(problem)) + ".png";
}

std::vector<NoticePicture> saveNoticePictures() {
    std::vector<NoticePicture> pictures;
    // CannotOpen is the last problem.
    for (int i = static_cast<int>(eng::StoreProblem::DiskFull);
         i <= static_cast<int>(eng::StoreProblem::CannotOpen); ++i) {
        // The cast relies on the problems being numbered without gaps from DiskFull to CannotOpen.
        // One added after CannotOpen would be left out of the list.
        const auto problem = static_cast<eng::StoreProblem>(i);
        pictures.push_back({notSavingPicture(problem), notSavingText(problem)});
    }
    pictures.push_back({kDamagedKeptPicture, kDamagedKeptText});
    return pictures;
}
