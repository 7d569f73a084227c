// What the connection does with URLs before any request: which collection URLs it refuses, and
// how a server's hrefs (absolute, relative, percent-encoded, with dot segments) map to decoded
// paths and back. Requests themselves meet real servers in the Python suites.
#include "dav_client.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

TEST(DavClient, RefusesUrlsThatWouldLeakOrMislead) {
    const char* plain = "plain http sends the password unencrypted: use https, or --allow-http";
    const char* user = "put no user name or password in the URL: use --user and a password file";
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"https://dav.example/c/", false, ""},
        {"http://127.0.0.1:5232/c/", false, ""},
        {"http://localhost/c/", false, ""},
        {"http://[::1]/c/", false, ""},
        {"http://dav.example/c/", true, ""},
        {"http://dav.example/c/", false, plain},
        {"http://10.0.0.127/c/", false, plain},
        {"http://127.0.0.1.example/c/", false, plain},
        {"ftp://dav.example/c/", true,
         "the URL must start with https:// (or http:// for this machine)"},
        {"https://me:secret@dav.example/c/", false, user},
        {"https://me@dav.example/c/", false, user},
        {"no url", false, "not a URL: no url"}};
    for (const auto& [url, allowHttp, reason] : cases) {
        std::string error;
        EXPECT_EQ(DavClient::checkUrl(url, allowHttp, error), *reason == '\0') << url;
        EXPECT_EQ(error, reason) << url;
    }
}

TEST(DavClient, MapsHrefsToDecodedPathsAndBack) {
    for (const char* url :
         {"https://dav.example/cal%20one/tasks", "https://dav.example/cal%20one/tasks/"}) {
        DavClient client(url, Credentials(), "");
        EXPECT_EQ(client.collectionPath(), "/cal one/tasks/") << url;
        const std::pair<const char*, const char*> hrefs[] = {
            {"/cal%20one/tasks/a%2Bb.ics", "/cal one/tasks/a+b.ics"},
            {"https://dav.example/cal%20one/tasks/c.ics", "/cal one/tasks/c.ics"},
            {"/cal%20one/tasks/./x/../d.ics", "/cal one/tasks/d.ics"},
        };
        for (const auto& [href, path] : hrefs)
            EXPECT_EQ(client.pathOf(href), path) << href;
        EXPECT_EQ(client.hrefFor("/cal one/tasks/a b.ics"), "/cal%20one/tasks/a%20b.ics");
    }
    DavClient client("https://dav.example/c/", Credentials(), "");
    EXPECT_EQ(client.pathOf("e.ics"), "/c/e.ics");
}

} // namespace
