/*
 * Checks which URLs may be handed to the system and that the handler's own result is passed on. A
 * recording handler stands in for the real one, so nothing is opened while the tests run.
 */
#include "engine/platform/OpenUrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

class OpenUrlTest : public ::testing::Test {
protected:
    std::vector<std::string> opened_;
    bool handlerResult_ = true;

private:
    // Declared last so that it is destroyed first: the handler uses the two members above through
    // `this`, and the override must end before they do.
    const ScopedOverride<OpenUrlHandler> handler_{[this](const std::string& url) {
        opened_.push_back(url);
        return handlerResult_;
    }};
};

TEST_F(OpenUrlTest, PassesOnlyWebAndStoreLinks) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"https://play.google.com/store/apps/details?id=com.example.game&hl=en", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM/Path%20With%20Space", true},
        {"market://details?id=com.example.game", true},
        {"https://example.com/a;b=(c)!$*,'~", true}, // legal URI characters, no shell involved
        {"", false},
        {"https", false},
        {"https:", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"http:/example.com", false},
        {"://example.com", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {"xdg-open://example.com", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"https://example.com/`id`", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/a|b", false},
        {"https://example.com/<x>", false},
        {"https://example.com/\\x", false},
        {"https://ex\xc3\xa4mple.com", false}, // raw UTF-8 must be percent-encoded
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison below shows that an accepted URL reaches the
        // handler once and unchanged, and that a refused one never gets there.
        opened_.clear();
        EXPECT_EQ(isOpenableUrl(c.url), c.accepted) << c.url;
        EXPECT_EQ(openUrl(c.url), c.accepted) << c.url;
        EXPECT_EQ(opened_,
                  c.accepted ? std::vector<std::string>{c.url} : std::vector<std::string>{})
            << c.url;
    }
}

TEST_F(OpenUrlTest, ReportsWhatTheHandlerReports) {
    handlerResult_ = false;
    // The URL is acceptable and the handler is called, so the false comes from the handler alone.
    // The single entry shows that a failure is not tried again.
    EXPECT_FALSE(openUrl("https://example.com"));
    EXPECT_EQ(opened_, std::vector<std::string>{"https://example.com"});
}

} // namespace
} // namespace eng
