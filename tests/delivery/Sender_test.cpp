// The sender against listeners of every kind.
#include "delivery/Sender.h"

#include "tests/delivery/Test_Listener.h"
#include "tests/delivery/test_indications.h"
#include "tests/support/Log_Capture.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <new>
#include <numeric>
#include <thread>
#include <utility>

namespace cimple
{
namespace
{

using std::chrono::hours;
using std::chrono::milliseconds;

typedef std::vector<std::string> Texts;

class SenderTest : public testing::Test
{
  protected:
    // Pauses as good as none, times that no test reaches.
    SenderTest()
    {
        settings.tries = 3;
        settings.firstPause = settings.longestPause = milliseconds(1);
        settings.stopTime = settings.logPeriod = hours(1);
        settings.http.connectTime = settings.http.answerTime = hours(1);
        setenv("http_proxy", "http://127.0.0.1:1", 1); // is of no interest
    }

    Sender::Hooks hooks()
    {
        return {[this](const String&) { return persistence; }, [this](const String&) { return ++expired; }};
    }

    Sender_Settings settings;
    Persistence persistence = Persistence::Permanent; // of every destination
    std::atomic<std::uint32_t> expired{0};
    const Log_Capture log;
};

Destinations to(const Texts& urls)
{
    Destinations list;
    for (const std::string& url : urls)
        list.push_back(url.c_str());
    return list;
}

void sendNumbered(Sender& sender, const Texts& urls, int first, int count)
{
    for (int number = first; number < first + count; ++number)
        sender.send(*alert("#" + std::to_string(number)), to(urls));
}

// The numbers of the indications in the order of their arrival, tries in a row as one.
std::vector<int> numbers(const std::vector<Test_Listener::Request>& requests)
{
    std::vector<int> result;
    for (const auto& request : requests)
    {
        const int number = std::stoi(request.body.substr(request.body.find("<VALUE>#") + 8));
        if (result.empty() || result.back() != number)
            result.push_back(number);
    }
    return result;
}

std::vector<int> upTo(int count)
{
    std::vector<int> result(static_cast<std::size_t>(count));
    std::iota(result.begin(), result.end(), 0);
    return result;
}

template <class CONDITION>
void waitUntil(CONDITION holds)
{
    while (!holds())
        std::this_thread::sleep_for(milliseconds(1));
}

Test_Listener::Reply silent(const Test_Listener::Request&)
{
    return {};
}

// Closes the connection instead of answering the first requests.
Test_Listener::Handler deafFor(int requests)
{
    return [left = requests](const Test_Listener::Request& request) mutable {
        return left-- > 0 ? Test_Listener::Reply{"", true} : Test_Listener::accept(request);
    };
}

TEST_F(SenderTest, PostsOneExportRequestToEachDestination)
{
    Test_Listener one, two;
    Sender sender(settings, hooks());
    sender.send(*modification("a"), to({one.url(), two.url("admin:secret@"), one.url()}));
    sender.send(*alert("next"), to({one.url()}));
    sender.send(*alert("nobody"), {});
    sender.stop();
    EXPECT_EQ(sender.counts().delivered, 3u);
    EXPECT_EQ(sender.counts().queuedBytes, 0u);
    const auto first = one.requests(), second = two.requests();
    ASSERT_EQ(first.size(), 2u) << "a destination named twice gets it once";
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].connection, first[1].connection) << "the connection is kept";
    EXPECT_EQ(first[0].body, second[0].body);
    const std::size_t id = first[0].body.find("MESSAGE ID=");
    EXPECT_NE(first[0].body.substr(id, 40), first[1].body.substr(id, 40));
    EXPECT_EQ(first[0].head,
              "POST /listener HTTP/1.1\r\nHost: " + one.url().substr(7, one.url().find("/l") - 7) +
                  "\r\nAccept: */*\r\nContent-Type: application/xml; charset=\"utf-8\"\r\n"
                  "CIMExport: MethodRequest\r\nCIMExportMethod: ExportIndication\r\nContent-Length: " +
                  std::to_string(first[0].body.size()) + "\r\n");
    EXPECT_NE(second[0].head.find("Authorization: Basic YWRtaW46c2VjcmV0\r\n"), std::string::npos);
}

TEST_F(SenderTest, KeepsTheOrderOfEachListenerWhateverBecomesOfConnections)
{
    Test_Listener says([](const auto&) { return Test_Listener::answer(200, "", "Connection: close\r\n"); });
    // Every second request of a connection finds it closed: with one try only, nothing may get lost by that.
    std::map<int, int> used;
    Test_Listener stale(
        [&used](const auto& request) {
            return ++used[request.connection] > 1 ? Test_Listener::Reply{"", true}
                                                  : Test_Listener::accept(request);
        });
    constexpr int kCount = 100;
    settings.tries = 1;
    Sender sender(settings, hooks());
    sendNumbered(sender, {says.url(), stale.url()}, 0, kCount);
    sender.stop();
    EXPECT_EQ(sender.counts().delivered, 2u * kCount);
    for (const Test_Listener* one : {&says, &stale})
        EXPECT_EQ(numbers(one->requests()), upTo(kCount));
    EXPECT_EQ(says.requests().size(), std::size_t{kCount});
}

TEST_F(SenderTest, TakesAnErrorForAnAnswer)
{
    const std::string error = "<CIM><ERROR CODE=\"1\" DESCRIPTION=\"no\nroom\"/></CIM>";
    const Test_Listener::Reply busy = Test_Listener::answer(503);
    const struct
    {
        std::vector<Test_Listener::Reply> replies; // to the first requests
        std::string logged;                        // empty: nothing is lost
    } rows[] = {
        {{Test_Listener::answer(400)}, "1 refused (HTTP status 400)"},
        {{Test_Listener::answer(302, "", "Location: /x\r\n")}, "1 refused (HTTP status 302)"},
        {{Test_Listener::answer(401)}, "1 refused (HTTP status 401)"},
        {{Test_Listener::answer(200, error)}, "1 refused (CIM error 1: no?room)"},
        {{Test_Listener::answer(200, std::string(100000, 'x'))}, "1 refused (the answer is too long)"},
        {{{"HTTP/1.1 500 Fault\r\nContent-Length: 99\r\n\r\nno", true}}, "1 refused (HTTP status 500)"},
        {{Test_Listener::answer(503, "", "Retry-After: 9223372036854775807\r\n"),
          Test_Listener::answer(429, "", "Retry-After: 3600\r\n")},
         ""},
        {{busy, busy, busy}, "1 refused (HTTP status 503)"},
    };
    persistence = Persistence::Transient;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.logged);
        const bool isLost = !row.logged.empty();
        std::size_t asked = 0;
        Test_Listener listener(
            [&](const auto& request)
            { return asked < row.replies.size() ? row.replies[asked++] : Test_Listener::accept(request); });
        Sender sender(settings, hooks());
        sendNumbered(sender, {listener.url()}, 0, 1);
        listener.waitFor(row.replies.size());
        sendNumbered(sender, {listener.url()}, 1, 1);
        listener.waitFor(row.replies.size() + (isLost ? 1 : 2));
        sender.stop();
        EXPECT_EQ(sender.counts().delivered, isLost ? 1u : 2u);
        EXPECT_EQ(log.texts(),
                  isLost ? Texts{"Indications for " + listener.url() + " lost: " + row.logged} : Texts());
        EXPECT_EQ(expired, 0u) << "who answers is not dead";
    }
}

// Two destinations that refuse at once, so that both tries end in one look at the network.
TEST_F(SenderTest, ForgetsNoDestinationWhenMemoryRunsOut)
{
    Sender::Hooks failing = hooks();
    failing.persistenceOf = [isFirst = true](const String&) mutable
    {
        if (std::exchange(isFirst, false))
            throw std::bad_alloc();
        return Persistence::Permanent;
    };
    settings.tries = 1;
    Sender sender(settings, failing);
    sendNumbered(sender, {"http://127.0.0.1:1/a", "http://127.0.0.1:1/b"}, 0, 1);
    waitUntil([&] { return sender.counts().of(Loss::Unheard) == 2; });
}

// It has answered before, once that it was busy.
TEST_F(SenderTest, GivesUpWhatNobodyTakes)
{
    const struct
    {
        Persistence persistence;
        std::uint32_t deleted;
        Loss lost;
        std::uint32_t fewestExpiries, mostExpiries;
        bool isEachTried;
    } rows[] = {
        {Persistence::Permanent, 1, Loss::Unheard, 0, 0, true},
        {Persistence::Transient, 1, Loss::Expired, 1, 19, false},
        {Persistence::Transient, 0, Loss::Unheard, 20, 20, true}, // the switch keeps it
        {Persistence::Unknown, 1, Loss::Unheard, 0, 0, false},    // nobody is subscribed
    };
    for (const auto& row : rows)
    {
        expired = 0;
        persistence = row.persistence;
        Sender::Hooks gone = hooks();
        gone.expire = [&](const String&) { return ++expired, row.deleted; };
        Test_Listener closes(
            [count = 0](const auto& request) mutable
            {
                ++count;
                return count == 1   ? Test_Listener::answer(503)
                       : count == 2 ? Test_Listener::accept(request)
                                    : Test_Listener::Reply{"", true};
            });
        Sender sender(settings, gone);
        sendNumbered(sender, {closes.url()}, 0, 1);
        waitUntil([&] { return sender.counts().delivered == 1; });
        sendNumbered(sender, {closes.url()}, 1, 20);
        waitUntil([&] { return sender.counts().queuedBytes == 0; });
        sender.stop();
        EXPECT_EQ(sender.counts().of(row.lost), 20u);
        EXPECT_GE(expired, row.fewestExpiries);
        EXPECT_LE(expired, row.mostExpiries);
        // That the kept connection breaks is no try.
        EXPECT_EQ(closes.requests().size() == 2 + 1 + 20 * settings.tries, row.isEachTried);
    }
}

TEST_F(SenderTest, PausesAfterAFailureAndTriesOnceMoreAtTheEnd)
{
    Test_Listener living, closes(deafFor(1000)), busy([](const auto&) { return Test_Listener::answer(503); }),
        later([](const auto&) { return Test_Listener::answer(503, "", "Retry-After: 3600\r\n"); });
    settings.longestPause = hours(1);
    {
        Sender sender(settings, hooks());
        sendNumbered(sender, {later.url(), busy.url()}, 0, 1);
        waitUntil([&] { return sender.counts().of(Loss::Refused) >= 1; });
        EXPECT_EQ(later.requests().size(), 1u) << "it asked for a long pause";
    }
    settings.firstPause = hours(1);
    settings.tries = 1;
    Sender sender(settings, hooks());
    sendNumbered(sender, {closes.url()}, 0, 3);
    waitUntil([&] { return sender.counts().of(Loss::Unheard) >= 1; });
    sendNumbered(sender, {living.url()}, 0, 1);
    waitUntil([&] { return sender.counts().delivered == 1; });
    EXPECT_EQ(numbers(closes.requests()), upTo(1));
    sender.stop();
    EXPECT_EQ(numbers(closes.requests()), upTo(2));
    sendNumbered(sender, {living.url()}, 1, 1);
    EXPECT_EQ(sender.counts().of(Loss::Stopped), 3u) << "what comes later is lost, too";
}

TEST_F(SenderTest, NeitherWaitsForTheDeadNorTriesTheImpossible)
{
    Test_Listener living;
    Test_Listener hangs(silent);
    const std::string dead = Test_Listener().url(); // nobody listens there any more
    settings.firstPause = settings.longestPause = hours(1);
    settings.stopTime = milliseconds(0);
    const Texts impossible{
        "listener", "ftp://127.0.0.1/", "http://u:s3cret@a b/", "http://127.0.0.1:99999/", ""};
    Sender sender(settings, hooks());
    Texts all{dead, hangs.url(), living.url()};
    all.insert(all.begin(), impossible.begin(), impossible.end());
    sendNumbered(sender, all, 0, 10);
    EXPECT_EQ(numbers(living.waitFor(10)), upTo(10));
    EXPECT_EQ(numbers(hangs.waitFor(1)), upTo(1));
    waitUntil(
        [&] {
            return sender.counts().delivered == 10 &&
                   sender.counts().of(Loss::Unusable) == impossible.size() * 10;
        });
    sender.stop();
    EXPECT_EQ(sender.counts().of(Loss::Stopped), 20u);
    const Texts lines = log.texts();
    EXPECT_GE(lines.size(), impossible.size() + 2);
    EXPECT_LE(lines.size(), impossible.size() * 2 + 2) << "at once, and what came since at the end";
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("s3cret"), line.npos) << line;
}

TEST_F(SenderTest, BoundsItsQueues)
{
    Test_Listener hangs(silent), living;
    {
        Sender sender(settings, hooks());
        sendNumbered(sender, {living.url()}, 100, 1);
    }
    const std::size_t size = living.waitFor(1)[0].body.size();
    settings.stopTime = milliseconds(0);
    const struct
    {
        const char* what;
        std::size_t messages, bytes, bytesInAll;
        std::size_t kept;
    } rows[] = {{"messages", 5, size * 100, size * 100, 5},
                {"bytes", 100, size * 5 + size / 2, size * 100, 5},
                {"bytes in all", 100, size * 100, size * 6 + size / 2, 6}};
    for (const auto& row : rows)
    {
        settings.messagesEach = row.messages;
        settings.bytesEach = row.bytes;
        settings.bytesInAll = row.bytesInAll;
        Sender sender(settings, hooks());
        const std::size_t before = hangs.requests().size(), heard = living.requests().size();
        sendNumbered(sender, {hangs.url()}, 100, 1);
        hangs.waitFor(before + 1); // this one is under way
        sendNumbered(sender, {hangs.url()}, 101, 40);
        EXPECT_LT(sender.counts().queuedBytes, (row.kept + 1) * size) << row.what;
        EXPECT_EQ(sender.counts().of(Loss::Queue_Full), 41 - row.kept) << row.what;
        sendNumbered(sender, {living.url()}, 200, 1);
        EXPECT_EQ(numbers(living.waitFor(heard + 1)).back(), 200)
            << "the living are not displaced: " << row.what;
        waitUntil([&] { return sender.counts().delivered == 1; });
        sender.stop();
        const Delivery_Counts counts = sender.counts();
        EXPECT_EQ(counts.delivered + counts.of(Loss::Queue_Full) + counts.of(Loss::Stopped), 42u) << row.what;
        EXPECT_LE(log.texts().size(), 2u) << "once, and the rest at the end";
    }
    {
        // Who holds most makes room.
        settings.bytesEach = size * 100;
        Test_Listener few(silent);
        Sender sender(settings, hooks());
        sendNumbered(sender, {few.url()}, 100, 2);
        few.waitFor(1);
        sendNumbered(sender, {hangs.url()}, 100, 20);
        sender.stop();
        const Texts lines = log.texts();
        const std::string expected = "Indications for " + few.url() + " lost: 2 left at the end";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1);
    }
    // One that is larger than a queue.
    settings.bytesEach = size / 2;
    Sender sender(settings, hooks());
    sendNumbered(sender, {living.url()}, 0, 1);
    EXPECT_EQ(sender.counts().of(Loss::Queue_Full), 1u);
}

TEST_F(SenderTest, TheOldestMakeRoomButNotTheOneThatIsTried)
{
    std::atomic<bool> hears{false};
    Test_Listener listener(
        [&](const auto& request) {
            return hears ? Test_Listener::accept(request) : Test_Listener::Reply{"", true};
        });
    settings.tries = 1000000;
    settings.messagesEach = 3;
    Sender sender(settings, hooks());
    sendNumbered(sender, {listener.url()}, 0, 1);
    listener.waitFor(2);
    sendNumbered(sender, {listener.url()}, 1, 9);
    hears = true;
    waitUntil([&] { return sender.counts().queuedBytes == 0; });
    sender.stop();
    EXPECT_EQ(numbers(listener.requests()), (std::vector<int>{0, 8, 9}));
}

TEST_F(SenderTest, ForgetsIdleListeners)
{
    Test_Listener listener;
    settings.idleTime = milliseconds(0);
    Sender sender(settings, hooks());
    for (int number = 0; number < 3; ++number)
    {
        sendNumbered(sender, {listener.url()}, number, 1);
        listener.waitFor(static_cast<std::size_t>(number) + 1);
        waitUntil([&] { return sender.counts().queuedBytes == 0; });
    }
    sender.stop();
    EXPECT_EQ(sender.counts().delivered, 3u);
}

TEST_F(SenderTest, PausesGrowToALimit)
{
    const Sender_Settings usual;
    std::vector<std::int64_t> pauses;
    for (unsigned failures = 1; failures <= usual.tries; ++failures)
        pauses.push_back(usual.pauseAfter(failures).count());
    EXPECT_EQ(pauses, (std::vector<std::int64_t>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
}

TEST(LossesTest, HideCredentialsAndWhatIsNotPrintable)
{
    const std::pair<const char*, const char*> rows[] = {
        {"http://switch:80/x", "http://switch:80/x"},
        {"http://user:pass@switch/", "http://...@switch/"},
        {"https://user:p@ss/word@switch/", "https://...@switch/"},
        {"user:pass@switch", "...@switch"},
        {"user:pass://x@switch", "user:pass://...@switch"},
        {"http://a\nb\xFF/", "http://a?b?/"},
    };
    for (const auto& [url, shown] : rows)
        EXPECT_EQ(loggable(url), shown);
    EXPECT_EQ(printable(std::string(300, 'x')).size(), 203u);
}

} // namespace
} // namespace cimple
