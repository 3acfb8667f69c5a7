// The command line: what each line asks for, and how it meets the remembered settings.
#include "desktop/LaunchOptions.h"

#include <gtest/gtest.h>

namespace {

using Action = LaunchOptions::Action;

// One row of the table: the arguments without the program's name, and what must come of them. For
// actions other than Play the two settings are never looked at, so those rows just pass none.
struct OptionCase {
    std::vector<std::string> line;
    Action action;
    // The argument handed back word for word with Refuse, empty otherwise. An empty argument is
    // refused too and also gives an empty text here, so only the action tells that row from a
    // plain start.
    std::string refused;
    Settings remembered;
    Settings start; // for Play
};

} // namespace

TEST(LaunchOptions, TableOfCommandLines) {
    const Settings none;
    // Three of the four settings; fill keeps its default, which the --scale=sharp row relies on
    // when it expects this value after turning fill off.
    const Settings all{true, true, true};
    const std::vector<OptionCase> cases = {
        {{}, Action::Play, "", none, none},
        {{}, Action::Play, "", all, all},
        {{"--fullscreen"}, Action::Play, "", none, {true, false, false}},
        {{"--windowed"}, Action::Play, "", all, {false, true, true}},
        {{"--fullscreen", "--windowed"}, Action::Play, "", none, none},
        {{"--windowed", "--fullscreen"}, Action::Play, "", none, {true, false, false}},
        {{"--mute"}, Action::Play, "", none, {false, true, false}},
        {{"--calm"}, Action::Play, "", none, {false, false, true}},
        {{"--calm", "--mute", "--fullscreen"}, Action::Play, "", none, all},
        {{"--help"}, Action::Help, "", none, none},
        {{"-h"}, Action::Help, "", none, none},
        {{"--mute", "--help"}, Action::Help, "", none, none},
        {{"--version"}, Action::Version, "", none, none},
        {{"--loud"}, Action::Refuse, "--loud", none, none},
        {{"--calm", "level2"}, Action::Refuse, "level2", none, none},
        {{"--help=all"}, Action::Refuse, "--help=all", none, none},
        {{"-"}, Action::Refuse, "-", none, none},
        {{""}, Action::Refuse, "", none, none},
        {{"--scale=fill"}, Action::Play, "", none, {false, false, false, true}},
        {{"--scale=sharp"}, Action::Play, "", {true, true, true, true}, all},
        {{"--scale=fill", "--scale=sharp"}, Action::Play, "", none, none},
        {{"--scale"}, Action::Refuse, "--scale", none, none},
        {{"--scale=blur"}, Action::Refuse, "--scale=blur", none, none},
    };
    for (const OptionCase& c : cases) {
        std::string what;
        // The brackets make an empty argument visible in a failure: it prints as [], while a line
        // with no arguments prints nothing.
        for (const std::string& a : c.line)
            what += "[" + a + "]";
        const LaunchOptions options = parseLaunchOptions(c.line);
        EXPECT_EQ(c.action, options.action) << what;
        EXPECT_EQ(c.refused, options.refused) << what;
        if (c.action != Action::Play)
            continue;
        // An option overrides only its own setting: --windowed over all three remembered gives
        // false, true, true, so mute and calm survive.
        const Settings start = startSettings(c.remembered, options);
        EXPECT_EQ(c.start.fullscreen, start.fullscreen) << what;
        EXPECT_EQ(c.start.mute, start.mute) << what;
        EXPECT_EQ(c.start.calm, start.calm) << what;
        EXPECT_EQ(c.start.fill, start.fill) << what;
    }
}

TEST(LaunchOptions, UsageNamesEveryOptionAndKey) {
    const std::string usage = usageText();
    for (const char* word :
         {"--fullscreen", "--windowed", "--mute", "--calm", "--help", "--version", "--scale=sharp",
          "--scale=fill", "F11", "Alt+Enter", "M ", "S sharp", "settings.ini"})
        EXPECT_NE(std::string::npos, usage.find(word)) << word;
    // Position 0 means the text must begin with the name, not merely contain it.
    EXPECT_EQ(0u, versionText().find("tarviks-quest "));
}
