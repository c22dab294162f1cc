#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>

#include "console/consoleFixture.h"
#include "platform/files.h"
#include "platform/secretFile.h"
#include "support/loopback.h"

namespace {

using Exchange = LoopbackServer::Exchange;

// The lines of a text.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class ConsoleCollect : public Console {
protected:
    // Takes all that is sent; how often the rows were complete does not matter here.
    void handle(Exchange& exchange) {
        const std::string statement = exchange.statement();
        const std::size_t id = statement.find(" AND scan = '");
        if (id != std::string::npos) {
            const std::lock_guard lock(mutex);
            ids.insert(statement.substr(id));
        }
        if (isDown) {
            static_cast<void>(exchange.body());
            exchange.answer("Code: 210\x1B[2J", "503 x");
        } else if (statement.starts_with("INSERT")) {
            static_cast<void>(exchange.body());
            exchange.answer("");
        } else {
            exchange.answer(id == std::string::npos ? "1\n" : isThere ? "1\n" : "0\n");
        }
    }

    // How many scans the server was asked about.
    std::size_t idCount() {
        server.settle();
        const std::lock_guard lock(mutex);
        return ids.size();
    }

    std::atomic<bool> isDown = false;
    std::atomic<bool> isThere = false;
    std::mutex mutex;
    std::set<std::string> ids;
    LoopbackServer server{[this](Exchange& exchange) { handle(exchange); }};
};

} // namespace

TEST_F(ConsoleCollect, failsInOneLineAndKeepsTheRest) {
    isDown = true;
    const Outcome failed = run("--quiet --collect " + server.url() +
                               " --collect-patience 0 --database %F/saved.mdb --keep %F/kept %T");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(lineCount(failed.errors), 1U) << failed.errors;
    EXPECT_TRUE(holds(failed.errors, "not collected: http://127.0.0.1:")) << failed.errors;
    EXPECT_EQ(failed.errors.find('\x1B'), std::string::npos);
    isDown = false;
    isThere = true;
    std::string kept;
    for (const auto& file : std::filesystem::directory_iterator(folder / "kept")) {
        kept = file.path().filename().string();
    }
    for (const std::string& file : {std::string("saved.mdb"), "kept/" + kept}) {
        const Outcome again = run("--collect " + server.url() + " --load %F/" + file);
        EXPECT_EQ(again.status, 0) << again.errors;
        EXPECT_TRUE(holds(again.output, "\nAlready collected on http://127.0.0.1:")) << again.output;
        EXPECT_EQ(run("--quiet --collect " + server.url() + " --load %F/" + file).status, 0);
    }
    EXPECT_EQ(idCount(), 1U) << "one scan has one id, loaded or read in place";
    EXPECT_EQ(run("--quiet --collect " + server.url() + " %T").status, 0);
    EXPECT_EQ(idCount(), 2U);
}

TEST_F(ConsoleCollect, passwordGoesInAHeaderAlone) {
    isThere = true;
    platform::replaceFile(folder.typed("password"), "from file\r\nanother line", platform::NewFile::own);
    const std::string collect = "--quiet --collect " + server.url() + " ";
    EXPECT_EQ(run(collect + "%T", {{"SPANNORY_COLLECT_PASSWORD", "from environment"}}).status, 0);
    // Where the system gives it to all users, as in a shared folder of Windows, it is refused.
    const bool isRefused = platform::isOpenToAll(folder.typed("password"));
    EXPECT_EQ(
        run(collect + "--collect-password-file %F/password %T", {{"SPANNORY_COLLECT_PASSWORD", "x"}}).status,
        isRefused ? 1 : 0);
    const std::vector<std::string> heads = server.heads();
    ASSERT_FALSE(heads.empty());
    EXPECT_THAT(heads.front(), testing::HasSubstr("X-ClickHouse-Key: from environment\r\n"));
    EXPECT_THAT(heads.back(), testing::HasSubstr(isRefused ? "X-ClickHouse-Key: from environment\r\n"
                                                           : "X-ClickHouse-Key: from file\r\n"));
    EXPECT_THAT(heads, testing::Each(testing::HasSubstr("X-ClickHouse-User: default\r\n")));
    const Outcome missing = run(collect + "--collect-password-file %F/none --database %F/x.mdb %T");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(lineCount(missing.errors), 1U) << missing.errors;
    EXPECT_TRUE(std::filesystem::exists(folder / "x.mdb")) << "the scan is saved all the same";
    EXPECT_EQ(server.heads().size(), heads.size()) << "nothing was sent without it";
}

TEST_F(ConsoleCollect, wrongUsageSaysNoPassword) {
    for (const char* arguments :
         {"--collect http://me:secret@host/x %T", "--collect ftp://secret/x %T",
          "--collect-setup http://x/x %T", "--collect-setup http://x/x --collect http://x/x",
          "--collect http://x/x", "--cluster c %T", "--collect-setup http://x/x --cluster a-b",
          "--collect http://x/x --collect-patience -1 %T", "--history %F --collect http://x/x %T",
          "--collect http://x/x --collect-password-file '' %T"}) {
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_FALSE(holds(outcome.errors, "secret")) << outcome.errors;
    }
}
