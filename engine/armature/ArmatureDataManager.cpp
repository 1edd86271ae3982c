/*
 * Keeps parsed armature definitions by name for the whole process, together with the paths already
 * loaded, so a file is parsed once however often it is added.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureFile.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>

namespace eng {

ArmatureDataManager::ArmatureDataManager(FileUtils& files) : files_(files) {}

ArmatureDataManager& ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance(FileUtils::getInstance());
    return instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& fileName) {
    const std::string fullPath = files_.fullPathForFilename(fileName);
    if (fullPath.empty()) {
        log::warning("ArmatureDataManager: no animation file '%s'", fileName.c_str());
        return false;
    }
    // Compared by resolved path, so two names that lead to the same file count as one.
    if (loadedFiles_.contains(fullPath)) {
        return true;
    }
    const auto text = files_.getStringFromFile(fullPath);
    if (!text) {
        log::warning("ArmatureDataManager: cannot read '%s'", fullPath.c_str());
        return false;
    }
    ArmatureFile file = ArmatureFile::parse(*text);
    for (const std::string& problem : file.problems) {
        log::warning("ArmatureDataManager: '%s': %s", fullPath.c_str(), problem.c_str());
    }
    // The path is not recorded here, so a later call reads the file again.
    if (file.armatures.empty()) {
        return false;
    }
    for (auto& armature : file.armatures) {
        // A definition of the same name is replaced; armatures already built hold their own
        // reference to the old one.
        armatures_[armature->name] = std::move(armature);
    }
    loadedFiles_.insert(fullPath);
    return true;
}

std::shared_ptr<const ArmatureData>
ArmatureDataManager::getArmatureData(const std::string& name) const {
    const auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

// Both go together: with its path still recorded, a file added again would report success without
// bringing its armatures back.
void ArmatureDataManager::removeAll() {
    armatures_.clear();
    loadedFiles_.clear();
}

} // namespace eng
