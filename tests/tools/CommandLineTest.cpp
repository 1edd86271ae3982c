/*
 * Checks parseCommandLine from the outside: each test passes a list of words through parse, which
 * captures the result and both output streams, and then inspects them. A successful parse yields
 * an invocation holding the options of play or replay; otherwise there is no invocation and the
 * status tells help or version (0) from a usage error (2). The tests also pin where text goes,
 * since requested output belongs on out and complaints on err.
 */
#include "tools/brovik/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parsed {
    CommandLineResult result;
    std::string out;
    std::string err;
};

// Takes the words after the program name, which is put in front because argv[0] is not an
// argument.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "brovik");
    // Points into the strings of args, so args must not be changed once this is being filled.
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    Parsed parsed;
    parsed.result = parseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

// The options both sub-commands take mean the same before and after the sub-command.
TEST(CommandLine, SharedOptionsAreHonouredOnEitherSideOfTheSubCommand) {
    // The four rows put the same three options before, after and around the sub-command and mix -v
    // with --verbose; all must give identical results.
    const std::vector<std::vector<std::string>> spellings = {
        {"--data-dir", "/d", "--size", "300x500", "-v", "replay"},
        {"replay", "--data-dir", "/d", "--size", "300x500", "--verbose"},
        {"--data-dir", "/d", "replay", "--size", "300x500", "-v"},
        {"--size", "300x500", "replay", "--verbose", "--data-dir", "/d"},
    };
    for (const auto& args : spellings) {
        const Parsed parsed = parse(args);
        // ASSERT rather than EXPECT, because the next line dereferences the optional; a failure
        // prints the parser's own message.
        ASSERT_TRUE(parsed.result.invocation) << parsed.err;
        const Invocation& run = *parsed.result.invocation;
        EXPECT_EQ(run.command, Invocation::Command::Replay);
        EXPECT_EQ(run.replay.dataDir, "/d");
        EXPECT_EQ(run.replay.frameWidth, 300);
        EXPECT_EQ(run.replay.frameHeight, 500);
        EXPECT_TRUE(run.verbose);
        EXPECT_EQ(parsed.err, "");
    }
}

TEST(CommandLine, PlayIsTheDefaultAndTakesItsOptionsOnEitherSide) {
    // The first row names no sub-command and must still end up as play.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--frames", "7", "--headless", "--data-dir", "/p", "--size", "400x900"},
             {"play", "--frames", "7", "--headless", "--data-dir", "/p", "--size", "400x900"},
             {"--data-dir", "/p", "--headless", "play", "--size", "400x900", "--frames", "7"}}) {
        const Parsed parsed = parse(args);
        ASSERT_TRUE(parsed.result.invocation) << parsed.err;
        const PlayOptions& play = parsed.result.invocation->play;
        EXPECT_EQ(parsed.result.invocation->command, Invocation::Command::Play);
        EXPECT_EQ(play.frames, 7);
        EXPECT_TRUE(play.headless);
        EXPECT_EQ(play.dataDir, "/p");
        EXPECT_EQ(play.frameWidth, 400);
        EXPECT_EQ(play.frameHeight, 900);
    }
}

// The two sizes differ, 540 x 960 for play and 1080 x 1920 for replay, so a default shared by both
// sub-commands would fail here.
TEST(CommandLine, EachSubCommandKeepsItsOwnDefaultSize) {
    const Parsed play = parse({});
    ASSERT_TRUE(play.result.invocation);
    EXPECT_EQ(play.result.invocation->play.frameWidth, 540);
    EXPECT_EQ(play.result.invocation->play.frameHeight, 960);
    // Without --frames the value stays unset rather than becoming zero, which the parser rejects
    // as input.
    EXPECT_FALSE(play.result.invocation->play.frames);
    EXPECT_FALSE(play.result.invocation->verbose);
    const Parsed replay =
        parse({"replay", "--mode", "bomb", "--seed", "4294967295", "--screenshot-at", "0.25"});
    ASSERT_TRUE(replay.result.invocation) << replay.err;
    const ReplayOptions& options = replay.result.invocation->replay;
    EXPECT_EQ(options.frameWidth, 1080);
    EXPECT_EQ(options.frameHeight, 1920);
    EXPECT_EQ(options.mode, ReplayMode::Bomb);
    // The largest 32-bit unsigned value; parsing into a signed 32-bit type would not keep it.
    EXPECT_EQ(options.seed, 4294967295U);
    // 0.25 has an exact binary form, so the comparison does not depend on rounding.
    EXPECT_DOUBLE_EQ(options.screenshotAt, 0.25);
}

// Every usage error: no invocation, status 2, one line naming what is allowed.
TEST(CommandLine, UsageErrorsAreOneLineWithStatusTwo) {
    // The rows cover values out of range (including one too long for 64 bits, which must be
    // rejected and not wrapped), malformed values, options given to the wrong sub-command,
    // repeats, empty folders and control characters.
    const struct {
        std::vector<std::string> args;
        // A part of the message that must appear, not the whole of it.
        std::string says;
    } cases[] = {
        {{"--frames", "0"}, "--frames must be a whole number from 1 to 100000000, got '0'"},
        {{"--frames", "99999999999999999999999"}, "from 1 to 100000000"},
        {{"--frames", "2x"}, "got '2x'"},
        {{"--size", "99999x99999"}, "each side a whole number from 1 to 16384"},
        {{"--size", "0x10"}, "--size must be WxH"},
        {{"replay", "--size", "abc"}, "--size must be WxH"},
        {{"replay", "--mode", "x"}, "--mode must be classic or bomb, got 'x'"},
        {{"replay", "--seed", "-1"}, "from 0 to 4294967295, got '-1'"},
        {{"replay", "--seed", "1.5"}, "--seed must be a whole number"},
        {{"replay", "--screenshot-at", "nan"}, "from 0 to 5, got 'nan'"},
        {{"replay", "--screenshot-at", "-0.1"}, "--screenshot-at must be"},
        {{"replay", "--frames", "3"}, "--frames is an option of play; replay does not take it"},
        {{"--headless", "replay"}, "--headless is an option of play"},
        {{"--mode", "bomb", "replay"}, "not expected"},
        {{"--seed", "1"}, "not expected"},
        {{"play", "replay"}, "not expected"},
        {{"--size", "300x300", "sim"}, "--size is not an option of sim"},
        {{"sim", "--frames", "3"}, "--frames is not an option of sim"},
        {{"--data-dir", "a", "replay", "--data-dir", "b"}, "--data-dir"},
        {{"--data-dir", "", "replay"}, "--data-dir must name a folder, got ''"},
        {{"play", "--data-dir", ""}, "--data-dir must name a folder, got ''"},
        {{"sim", "merge"}, "brovik sim merge: files is required (see brovik sim merge --help)"},
        {{"sim", "--gamez", "3"}, "(see brovik sim --help)"},
        {{"--size", std::string("\x1b[2J\x01") + std::string(100, 'x')}, "got '?[2J?xxxx"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.args);
        // Joined only to label failures with the row that caused them.
        std::string spelled;
        for (const std::string& arg : c.args) {
            spelled += arg + " ";
        }
        SCOPED_TRACE(spelled);
        EXPECT_FALSE(parsed.result.invocation);
        EXPECT_EQ(parsed.result.status, 2);
        EXPECT_NE(parsed.err.find(c.says), std::string::npos) << parsed.err;
        // The first line break must be the last character, which rules out a second line. On empty
        // text both sides would equal npos, but the check above already fails then, as each
        // expected part is non-empty.
        EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
        // Bounds the message even when the argument is long: the last row passes 105 characters.
        EXPECT_LT(parsed.err.size(), 250U) << parsed.err;
        // Escape bytes from an argument must not reach the terminal; the last row expects them
        // shown as question marks.
        EXPECT_EQ(parsed.err.find('\x1b'), std::string::npos);
    }
}

// Covers help at the top level and inside a sub-command; --data-dir is looked for because both
// must list it.
TEST(CommandLine, HelpGoesToStandardOutputWithStatusZero) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"replay", "-h"}}) {
        const Parsed parsed = parse(args);
        EXPECT_FALSE(parsed.result.invocation);
        EXPECT_EQ(parsed.result.status, 0);
        EXPECT_NE(parsed.out.find("--data-dir"), std::string::npos);
        EXPECT_EQ(parsed.err, "");
    }
}

TEST(CommandLine, VersionGoesToStandardOutputWithStatusZero) {
    const Parsed parsed = parse({"--version"});
    EXPECT_FALSE(parsed.result.invocation);
    EXPECT_EQ(parsed.result.status, 0);
    // The macro has to be a string literal, since it is joined with its neighbours at compile
    // time; the match is exact, including the line break.
    EXPECT_EQ(parsed.out, "brovik " BROVIK_TEST_VERSION "\n");
    EXPECT_EQ(parsed.err, "");
}

// Every option of sim says what it takes.
TEST(CommandLine, SimHelpNamesWhatEachOptionTakes) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"sim", "--help"}, {"sim", "merge", "--help"}}) {
        const Parsed parsed = parse(args);
        EXPECT_EQ(parsed.result.status, 0);
        // TEXT would be a generic placeholder where an option should name its own kind of value,
        // such as N or FILE.
        EXPECT_EQ(parsed.out.find("TEXT"), std::string::npos) << parsed.out;
    }
    const std::string help = parse({"sim", "--help"}).out;
    // Each option is searched for together with its placeholder, so renaming either one fails.
    // Only the help of sim itself is checked, not that of merge.
    for (const char* option : {"--games N", "--seed N", "--jobs N", "--shard K/N", "--max-moves N",
                               "--json FILE", "--mode MODE", "--bot BOT"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

} // namespace
