#include "collect/serverUrl.h"

#include <gtest/gtest.h>

#include "platform/runtimeError.h"

TEST(ServerUrl, isTakenApart) {
    struct Case {
        const char* text;
        bool isSecure;
        const char* user;
        const char* shown;
        const char* database;
    };
    const Case cases[]{
        {"http://vm/scans", false, "default", "http://vm:8123", "scans"},
        {"HTTPS://me@backup.example:9440/s_1", true, "me", "https://backup.example:9440", "s_1"},
        {"https://a.b-c_d@10.0.0.1/x", true, "a.b-c_d", "https://10.0.0.1:8443", "x"},
        {"http://[fe80::1%eth0]:65535/x", false, "default", "http://[fe80::1%eth0]:65535", "x"},
        {"http://[::1]/x", false, "default", "http://[::1]:8123", "x"},
    };
    for (const Case& each : cases) {
        const ServerUrl url = parseServerUrl(each.text);
        EXPECT_EQ(url.isSecure, each.isSecure) << each.text;
        EXPECT_EQ(url.user, each.user) << each.text;
        EXPECT_EQ(url.shown(), each.shown);
        EXPECT_EQ(url.database, each.database) << each.text;
    }
}

// Whatever is refused may hold a password, so nothing of it is repeated.
TEST(ServerUrl, isRefusedWithoutBeingRepeated) {
    const char* const texts[]{
        "",
        "secret",
        "ftp://secret/x",
        "file:///secret",
        "http://me:secret@host/x",
        "http://me:se/cret@host/x",
        "http://:secret@host/x",
        "http://me@secret@host/x",
        "http://secret",
        "http://secret/",
        "http:///secret",
        "http://secret/x//",
        "http://secret/x?user=me&password=secret",
        "http://secret/x#y",
        "http://secret:0/x",
        "http://secret:65536/x",
        "http://secret:/x",
        "http://secret:80a/x",
        "http://sec ret/x",
        "http://secret\r\nX: y/x",
        "http://secret/1x",
        "http://secret/x;drop",
        "http://secret/x`y",
        "http://secret/x\n",
        "http://[secret/x",
        "http://@secret/x",
        "http://se'cret@host/x",
        "http://-secret/x",
        "http://%73ecret/x",
    };
    for (const char* text : texts) {
        try {
            static_cast<void>(parseServerUrl(text));
            ADD_FAILURE() << "taken: " << text;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(std::string(error.what()).find("cret"), std::string::npos) << error.what();
        }
    }
}
