// Calls and service addresses as they go into a request.
#include "core/web/web_address.h"

#include <gtest/gtest.h>

#include "core/frame/codepage.h"

namespace wavecart {
namespace {

TEST(WebAddress, CallsAreUpperCasedAndEverythingElseIsEncoded) {
    struct Case {
        std::string call, query;
    };
    const Case cases[] = {
        {"ja1abc", "JA1ABC"},
        {"  W1AW/7 ", "W1AW/7"},
        {"K1ABC&x=1", "K1ABC%26X%3D1"},  // the letter after the encoded byte is still a call letter
        {"A B#C?", "A%20B%23C%3F"},
        {"../..", "%2E%2E/%2E%2E"},
        {"%41", "%2541"},
        {"\r\nHost: x", "%0D%0AHOST%3A%20X"},
        {SJ("ソ"), "%83%5C"},  // the trail byte is a backslash, never read as a character
        {SJ("ｱa"), "%B1A"},
    };
    for (const Case& c : cases) EXPECT_EQ(call_query_text(c.call), c.query) << c.call;
}

TEST(WebAddress, ServiceAddressJoinsWithOneSlashAndNeedsABase) {
    EXPECT_EQ(service_address("http://h.example/qsl/", "qsl2_2.asp?call=X"), "http://h.example/qsl/qsl2_2.asp?call=X");
    EXPECT_EQ(service_address(" http://h.example ", "/call?callsign=X"), "http://h.example/call?callsign=X");
    EXPECT_EQ(service_address("http://h.example//", "//cty/"), "http://h.example/cty/");
    EXPECT_EQ(service_address("", "cty/"), "");
    EXPECT_EQ(service_address("   ", "cty/"), "");
}

}  // namespace
}  // namespace wavecart
