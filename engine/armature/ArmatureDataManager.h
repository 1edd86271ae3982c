#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace eng {

class FileUtils;
struct ArmatureData;

// The armatures of registered animation files, by armature name: what Armature::create builds
// from. One serves the process (getInstance); tests may make their own.
class ArmatureDataManager {
public:
    // Files are looked up through `files`.
    explicit ArmatureDataManager(FileUtils& files);
    ArmatureDataManager(const ArmatureDataManager&) = delete;
    ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

    // The process-wide manager, over FileUtils::getInstance().
    static ArmatureDataManager& getInstance();

    // Reads an animation file found along the resource search paths and registers every
    // usable armature in it; an armature name registered before is replaced. False, with
    // nothing registered, if the file is missing, is not an animation file or has no usable
    // armature (what was left out is logged). A file already registered is not read again.
    [[nodiscard]] bool addArmatureFileInfo(const std::string& fileName);

    // nullptr if no registered file defines that armature.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;

    // Forgets every armature and file. Armature nodes made earlier keep their data.
    void removeAll();

private:
    FileUtils& files_;
    std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    std::set<std::string> loadedFiles_;
};

} // namespace eng
