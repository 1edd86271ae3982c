/*
 * Checks what the player is told when progress cannot be saved, by putting the settings store into
 * real or injected trouble and refreshing a notice. A locked, damaged or misplaced file covers the
 * wording; the drawing fixture adds a full disk through the faulty file layer and decides whether
 * pictures and a font are there. The drawing tests prepare the store first, then create the notice
 * and refresh it, and last read its label. The closing test compares the picture table with the
 * list of problems.
 */
#include "services/manager/SaveNotice.h"

#include "services/manager/SaveNoticeMessages.h"
#include "support/FaultVfs.h"
#include "support/TempDir.h"

#include "engine/app/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/director/EngineReset.h"
#include "engine/director/View.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SaveNoticeTest : public testing::Test {
protected:
    void use(const fs::path& file) {
        // Ends the earlier override before the next store is opened. With emplace alone, open
        // would run first, as its argument, while the earlier store was still in place.
        settings_.reset();
        settings_.emplace(eng::SettingsStore::open(file));
    }

    TempDir dir_;
    // Declared after dir_ so that it is destroyed first and the store is closed before its folder
    // is removed.
    std::optional<eng::ScopedOverride<eng::SettingsStore>> settings_;
};

TEST_F(SaveNoticeTest, HiddenWhileSavingWorks) {
    use(dir_.path() / "settings.db");
    const auto notice = SaveNotice::create();
    notice->refresh();
    EXPECT_EQ(notice->text(), "");
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(SaveNoticeTest, SaysWhyNothingIsSavedUntilASaveWorksAgain) {
    const fs::path file = dir_.path() / "settings.db";
    use(file);
    eng::SettingsStore& store = eng::UserSettings::get();
    store.setIntegerForKey("k", 1);
    store.flush();
    const auto notice = SaveNotice::create();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything; a plain BEGIN
    // would leave the file free until a later statement.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setIntegerForKey("k", 2);
    store.flush();
    notice->refresh();
    EXPECT_EQ(notice->text(),
              "Progress is not being saved: another program is using the saved progress");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->getChildren().empty());

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // No new value is set: flushing again once the lock is gone is enough to clear the notice.
    store.flush();
    notice->refresh();
    EXPECT_EQ(notice->text(), "");
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(SaveNoticeTest, TellsWhereADamagedFileWasKept) {
    const fs::path file = dir_.path() / "settings.db";
    // The temporary stream is destroyed at the end of this statement, so the bytes are in the file
    // before the store opens it.
    std::ofstream(file) << "not a database at all, but someone's bytes";
    use(file);
    EXPECT_EQ(saveNoticeText(eng::UserSettings::get()),
              "The save file was damaged: it is kept as settings.db.corrupt-1 and a new one "
              "was started");
}

TEST_F(SaveNoticeTest, AFolderInThePlaceOfTheFileIsNamed) {
    const fs::path file = dir_.path() / "settings.db";
    fs::create_directories(file);
    use(file);
    EXPECT_EQ(saveNoticeText(eng::UserSettings::get()),
              "Progress is not being saved: the save file is not a regular file");
}

// How the notice's line is drawn: from the committed pictures or with a font at run time, as
// each is there or not.
class SaveNoticeDrawing : public SaveNoticeTest {
protected:
    void SetUp() override {
        eng::resetEngine();
        eng::Director::getInstance().setView(std::make_unique<eng::View>(eng::Size(720, 1280)));
    }
    void TearDown() override {
        eng::resetEngine();
        // The injected faults go before the store does, so a write made while it closes cannot
        // fail on them.
        fault_vfs::install({});
        settings_.reset();
    }

    void usePictures(bool present) {
        // Without pictures the search goes to the test's own folder, where no image is put, so a
        // lookup by name finds nothing.
        eng::FileUtils::getInstance().setSearchPaths(
            {present ? BROVIK_SOURCE_DIR "/res/images" : dir_.path().string()});
    }

    // A store in `folder` that cannot save because the disk is full.
    void useFullDisk(const fs::path& folder) {
        fault_vfs::install({}); // the store opens through it, letting everything through
        use(folder / "settings.db");
        // A write is refused before it happens, with SQLite's full-disk code and the matching
        // system error; an empty verdict lets the other calls through, so only writing fails.
        fault_vfs::install([](fault_vfs::Call call, fault_vfs::Moment moment, const char*) {
            return call == fault_vfs::Call::Write && moment == fault_vfs::Moment::Before
                       ? fault_vfs::Verdict{SQLITE_FULL, ENOSPC}
                       : fault_vfs::Verdict{};
        });
        eng::UserSettings::get().setIntegerForKey("k", 1);
        eng::UserSettings::get().flush();
        // A failed ASSERT leaves only this helper, not the calling test, and needs a function
        // returning void.
        ASSERT_EQ(eng::UserSettings::get().health().problem, eng::StoreProblem::DiskFull);
    }

    // A store in `folder` that set a damaged file aside and started a new one.
    void useSetAsideFile(const fs::path& folder) {
        const fs::path file = folder / "settings.db";
        std::ofstream(file) << "not a database at all, but someone's bytes";
        use(file);
        ASSERT_TRUE(eng::UserSettings::get().recoveredFromDamage());
    }

    // A notice drawing with a font that is there or not; `asked` counts what it was asked.
    eng::RefPtr<SaveNotice> notice(bool fontThere) {
        return SaveNotice::create(
            [this, fontThere](const std::string& text, int height, eng::Color4B colour) {
                // Recorded before the answer, so a request made without a font is counted as well.
                // The callback keeps a pointer to the fixture, which therefore has to outlive the
                // notice.
                asked_.push_back(text);
                return fontThere ? eng::renderTextTexture(text, height, colour) : nullptr;
            });
    }

    // The shown line's texture is the picture `name`.
    static bool showsPicture(const SaveNotice& shown, const std::string& name) {
        const auto picture = eng::TextureCache::getInstance().getTextureForKey(name);
        return shown.label() != nullptr && picture != nullptr &&
               shown.label()->getTexture() == picture.get();
    }

    std::vector<std::string> asked_;

private:
    const eng::ScopedOverride<eng::FileUtils> files_{eng::FileUtils::getInstance()};
};

TEST_F(SaveNoticeDrawing, AFullDiskIsToldFromItsPictureWithoutAnyFont) {
    usePictures(true);
    useFullDisk(dir_.path());
    const auto shown = notice(false);
    shown->refresh();
    EXPECT_EQ(shown->text(), "Progress is not being saved: the disk is full");
    EXPECT_TRUE(shown->isVisible());
    ASSERT_TRUE(showsPicture(*shown, "notice-disk-full.png"));
    // Drawn at half its size, so the line is as large as the font's would be and fits the strip.
    const eng::Texture& picture = *shown->label()->getTexture();
    EXPECT_FLOAT_EQ(shown->label()->getScale(), 0.5f);
    // At half scale these limits allow a picture of up to 1392 by 88 pixels: 720 - 24 = 696 across
    // and 44 high on screen.
    EXPECT_LE(static_cast<float>(picture.width()) * 0.5f, 720.0f - 24.0f);
    EXPECT_LE(static_cast<float>(picture.height()) * 0.5f, 44.0f);
    EXPECT_TRUE(asked_.empty()) << "the picture says it all; no font is needed";
}

TEST_F(SaveNoticeDrawing, EachLineComesFromThePictureOrTheFontAsEitherIsThere) {
    struct Case {
        const char* name;
        bool damagedFile; // else a full disk
        bool pictures;
        bool font;
        const char* picture; // shown; nullptr: the font's line, or nothing without a font
    };
    // The two problems prefer different sources. The full disk's words are fixed, so its picture
    // is enough and the font only stands in for it. A damaged file's line names the kept file,
    // which a committed picture cannot do, so the font comes first and the generic picture is the
    // fallback.
    const Case cases[] = {
        {"full disk, no picture: the font's line", false, false, true, nullptr},
        {"full disk, neither: the strip alone", false, false, false, nullptr},
        {"damaged file: the font's line names the file", true, true, true, nullptr},
        {"damaged file, no font: the generic picture", true, true, false,
         "notice-damaged-kept.png"},
        {"damaged file, neither: the strip alone", true, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each row, so that files left by one are not there for the next.
        const TempDir folder;
        usePictures(c.pictures);
        if (c.damagedFile) {
            useSetAsideFile(folder.path());
        } else {
            useFullDisk(folder.path());
        }
        asked_.clear();
        const auto shown = notice(c.font);
        shown->refresh();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(shown->getChildren().empty());
        if (c.picture != nullptr) {
            EXPECT_TRUE(showsPicture(*shown, c.picture));
        } else if (c.font) {
            ASSERT_NE(shown->label(), nullptr);
            EXPECT_EQ(shown->label()->getTexture()->name(), "text:" + shown->text());
            EXPECT_EQ(asked_, std::vector<std::string>{shown->text()});
        } else {
            EXPECT_EQ(shown->label(), nullptr);
        }
        fault_vfs::install({});
        // Closed here because the row's folder is removed at the end of this pass, before TearDown
        // runs.
        settings_.reset();
    }
}

// The words of each problem's picture are the notice's own, and every problem has a picture
// of its own (the files themselves are checked with the other assets).
TEST(SaveNoticeMessages, EveryProblemHasItsOwnPictureOfItsOwnWords) {
    std::vector<std::string> names;
    for (const NoticePicture& notice : saveNoticePictures()) {
        EXPECT_EQ(notice.picture.rfind("notice-", 0), 0u) << notice.picture;
        EXPECT_FALSE(notice.text.empty()) << notice.picture;
        names.push_back(notice.picture);
    }
    std::sort(names.begin(), names.end());
    // adjacent_find sees only neighbours, which is why the names are sorted first.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name repeats";
    EXPECT_EQ(notSavingPicture(eng::StoreProblem::DiskFull), "notice-disk-full.png");
    EXPECT_EQ(notSavingText(eng::StoreProblem::DiskFull),
              "Progress is not being saved: the disk is full");
    EXPECT_EQ(notSavingPicture(eng::StoreProblem::None), "");
    // Every problem there is, to the last one.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(eng::StoreProblem::CannotOpen) + 1);
}

} // namespace
