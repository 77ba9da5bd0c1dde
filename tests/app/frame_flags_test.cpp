// The frame-time flags of headless runs, through the game executable as a developer types them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

struct Result {
    int status = -1;
    std::string out;
};

Result RunGame(const std::string& args) {
    Result r;
    const std::string command = std::string(OUTPOST_BINARY) + " " + args + " 2>&1";
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p)) r.out += buf;
        const int raw = ::pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return r;
}

std::string HashOf(const std::string& line) {
    const auto at = line.find(" hash=");
    return at == std::string::npos ? "" : line.substr(at + 6, 16);
}

TEST(FrameFlags, BadValuesAreOneLineAndExitTwo) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--headless --seconds 1 --fps 0", "--fps"},
        {"--headless --seconds 1 --fps 5000", "--fps"},
        {"--headless --seconds 1 --fps abc", "--fps"},
        {"--headless --seconds 1 --jitter 0.95", "--jitter"},
        {"--headless --seconds 1 --jitter -0.1", "--jitter"},
        {"--headless --seconds 1 --hitch 0.5", "--hitch"},
        {"--headless --seconds 1 --hitch", "--hitch needs a value"},
        {"--seconds 1 --fps 30", "need --headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = RunGame(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    }
}

TEST(FrameFlags, HelpListsThem) {
    const Result r = RunGame("--help");
    for (const char* flag : {"--fps N", "--jitter F", "--hitch S"}) EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST(FrameFlags, TheSameSeedAndFlagsGiveTheSameHashAndOtherFlagsAnother) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("outpost-frame-flags-" + std::to_string(::getpid()));
    const std::string dir = "--data-dir " + folder.string();
    const std::string base = "--headless --seconds 30 --seed 4 --autoplay " + dir;
    const Result a = RunGame(base + " --fps 45 --jitter 0.5 --hitch 0.3");
    const Result b = RunGame(base + " --fps 45 --jitter 0.5 --hitch 0.3");
    const Result c = RunGame(base + " --fps 45 --jitter 0.4 --hitch 0.3");
    const Result lab = RunGame(base), labAgain = RunGame(base + " --fps 60");
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_FALSE(HashOf(a.out).empty()) << a.out;
    EXPECT_EQ(HashOf(a.out), HashOf(b.out));
    EXPECT_NE(HashOf(a.out), HashOf(c.out));
    EXPECT_EQ(HashOf(lab.out), HashOf(labAgain.out)) << "60 frames a second is the lab's own pace";
    EXPECT_NE(lab.out.find("frames=1800 "), std::string::npos) << lab.out;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
