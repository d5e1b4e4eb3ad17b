// The command line of quorvista-info: help as a new user asks for it, and errors that say why.
#include <gtest/gtest.h>

#include "tools/InfoToolArgs.h"

namespace qv {
namespace {

TEST(InfoToolArgs, HelpInBothFormsNeedsNoFile) {
    // Both spellings must parse with no file given; a lone help flag must not raise the no-file
    // error.
    for (const char* form : {"--help", "-h"}) {
        InfoToolOptions options;
        std::string error;
        EXPECT_TRUE(ParseInfoToolArgs({form}, options, error)) << form << ": " << error;
        EXPECT_TRUE(options.help) << form;
    }
    const std::string usage = InfoToolUsage();
    // rfind from position 0 only matches at the start, so the usage text must begin with this
    // line.
    EXPECT_EQ(usage.rfind("usage: quorvista-info", 0), 0u);
    EXPECT_NE(usage.find("  -h, --help"), std::string::npos) << usage;
}

TEST(InfoToolArgs, EveryErrorSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string why;
    } cases[] = {
        {{}, "no file given"},
        {{"--bogus", "a.mp3"}, "unknown option --bogus"},
        {{"-x", "a.mp3"}, "unknown option -x"},
        {{"a.mp3", "--mask"}, "--mask needs TEXT"},
        {{"--fast=1", "a.mp3"}, "--fast takes no value"},
        {{"--json", "--raw", "a.mp3"}, "exclude each other"},
    };
    // Each case must return false with an error containing its reason; the --mask case puts the
    // option last, after the file, so its value is missing.
    for (const Case& c : cases) {
        InfoToolOptions options;
        std::string error;
        EXPECT_FALSE(ParseInfoToolArgs(c.args, options, error)) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // A file named like an option, after "--".
    InfoToolOptions options;
    std::string error;
    // After --, -h is a file name, not a request for help.
    ASSERT_TRUE(ParseInfoToolArgs({"--", "-h"}, options, error)) << error;
    EXPECT_FALSE(options.help);
    EXPECT_EQ(options.files, std::vector<std::string>{"-h"});
}

} // namespace
} // namespace qv
