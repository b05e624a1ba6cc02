// What an operator can see of a running cimd: its log, its counters, its trace.
#include "tests/agent/program/Process.h"
#include "tests/agent/program/wild_agent.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace cimd
{
namespace
{

using namespace test;

bool matches(const std::string& line, const std::string& pattern)
{
    return std::regex_search(line, std::regex(pattern));
}

TEST(WatchTest, EveryRequestHasALine)
{
    Process cimd(words({"--log-level", "info"}));
    const std::uint16_t port = portOf(cimd.readUntil("listening"));
    const std::string peer = R"( info cim: GetInstance Test_\w+: 127\.0\.0\.1:\d+ as -: )";
    ask(port, "good");
    std::string line = cimd.readLine();
    EXPECT_TRUE(matches(
        line, R"(GetInstance Test_Wild: 127\.0\.0\.1:\d+ as -: ok \(\d+ us, 1 result, \d{3} bytes\)$)"))
        << line;
    ask(port, "none such");
    line = cimd.readLine();
    EXPECT_TRUE(matches(line, peer + R"(CIM_ERR_NOT_FOUND: .* \(\d+ us, 0 results, \d+ bytes\)$)")) << line;
    ask(port, "throws", "Test_Faulty");
    line = cimd.readLine();
    EXPECT_TRUE(matches(line, " warning cim: GetInstance Test_Faulty: .* CIM_ERR_FAILED: .*out of luck"))
        << line;
    ask(port, std::string(50000, 'x'), std::string(50000, 'c'));
    line = cimd.readLine();
    EXPECT_TRUE(matches(line, R"( cim: GetInstance c{128}\.\.\.: )")) << line;
    EXPECT_GT(1000U, line.size()) << line;
}

TEST(WatchTest, CountersAreShownOnDemandAndAtStop)
{
    Process cimd(words({"--log-level", "info"}));
    const std::uint16_t port = portOf(cimd.readUntil("listening"));
    ask(port, "good");
    ask(port, "none such");
    ask(port, "good", "Made_Up");
    const RawClient waiting = askAndLeaveWaiting(port);
    cimd.signal(SIGUSR1);
    cimd.readUntil("notice counters: CLASS");
    const std::string row = cimd.readUntil("Test_Wild");
    EXPECT_TRUE(matches(row, R"(Test_Wild +GetInstance +3 +1 +\d+ +\d+ +2 +\d+$)")) << row;
    const std::string other = cimd.readLine();
    EXPECT_TRUE(matches(other, R"(\(unknown\) +GetInstance +1 +1 )")) << other;
    cimd.readUntil("all");
    cimd.readUntil("requests in flight: 1");
    const std::string flying = cimd.readLine();
    EXPECT_TRUE(matches(flying, R"(GetInstance Test_Wild: 127\.0\.0\.1:\d+: in flight for )")) << flying;

    ask(port, "opens the gate");
    cimd.signal(SIGTERM);
    EXPECT_EQ(0, cimd.wait());
    cimd.readUntil("stopping");
    const std::string last = cimd.readUntil("info counters: Test_Wild");
    EXPECT_TRUE(matches(last, R"(info counters: Test_Wild +GetInstance +5 +1 )")) << last;
}

TEST(WatchTest, TheTraceHoldsBodiesAndNothingElse)
{
    char name[] = "/tmp/cimd_trace_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(name));
    const std::filesystem::path directory = name;
    const std::string file = directory / "trace";
    {
        Process cimd(words({"--trace-xml", file}));
        const std::uint16_t port = portOf(cimd.readLine());
        std::string request = getInstance("Test_Wild", "good");
        request.insert(request.find("\r\n") + 2, "Authorization: Basic c2VjcmV0OnNlY3JldA==\r\n");
        const std::string answer = RawClient(port).ask(request).body;
        EXPECT_TRUE(isInstance(answer));
        RawClient(port).ask(post("nonsense", "CIMOperation: MethodCall\r\nCIMMethod: X\r\nCIMObject: x\r\n"));
        cimd.signal(SIGTERM);
        EXPECT_EQ(0, cimd.wait());

        std::ostringstream trace;
        trace << std::ifstream(file).rdbuf();
        const std::string text = trace.str();
        const std::string body = request.substr(request.find("\r\n\r\n") + 4);
        EXPECT_TRUE(matches(
            text, R"(^--- \S+Z request from 127\.0\.0\.1:\d+: )" + std::to_string(body.size()) + " bytes\n"));
        EXPECT_NE(std::string::npos, text.find("\n" + body + "\n--- ")) << text;
        EXPECT_NE(std::string::npos, text.find(" bytes\n" + answer + "\n--- ")) << text;
        EXPECT_NE(std::string::npos, text.find("\nnonsense\n--- ")) << text;
        EXPECT_EQ(std::string::npos, text.find("c2VjcmV0")) << text;
        EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                  std::filesystem::status(file).permissions());
    }
    Process fails(words({"--trace-xml", directory}));
    EXPECT_EQ("cimd: --trace-xml: cannot open " + directory.string() + ": Is a directory", fails.readLine());
    EXPECT_EQ(2, fails.wait());
    std::filesystem::remove_all(directory);
}

} // namespace
} // namespace cimd
