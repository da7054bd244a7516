// Esc and the title bar's close box on the program's own message box, short and tall (its
// text scrolling), for each set of buttons: a box with キャンセル answers キャンセル, a box with
// OK alone answers OK; a question with はい and いいえ alone, or with 中止, 再試行 and 無視,
// stands through both, has no close box, and is answered by its buttons only.
#include "tests/support/box_on_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace wavecart {
namespace {

using Button = QDialogButtonBox::StandardButton;

struct Kind {
    const char* name;
    int buttons;
    std::optional<int> on_escape;  // the answer Esc and the close box give; none: they do nothing
    Button pressed;                // the button pressed where the box stands
    int answer;                    // its answer
};

const Kind kKinds[] = {
    {"ok", vbOKOnly, vbOK, QDialogButtonBox::Ok, vbOK},
    {"ok_cancel", vbOKCancel, vbCancel, QDialogButtonBox::Ok, vbOK},
    {"abort_retry_ignore", vbAbortRetryIgnore, std::nullopt, QDialogButtonBox::Retry, vbRetry},
    {"yes_no_cancel", vbYesNoCancel, vbCancel, QDialogButtonBox::Yes, vbYes},
    {"yes_no_yes", vbYesNo, std::nullopt, QDialogButtonBox::Yes, vbYes},
    {"yes_no_no", vbYesNo, std::nullopt, QDialogButtonBox::No, vbNo},
    {"retry_cancel", vbRetryCancel, vbCancel, QDialogButtonBox::Retry, vbRetry},
};

struct Way {
    const char* name;
    test::BoxStep (*step)();
};

const Way kWays[] = {
    {"escape", &test::press_escape},
    {"close", &test::call_close},
    {"close_box", &test::press_close_box},
};

// A text of 120 lines: taller than the 1050-pixel screen, so it scrolls.
std::string tall_text() {
    std::string text = "前回の変換が途中で止まっていました。";
    for (int i = 0; i < 120; ++i) text += "\r\n/logs/contest/cq" + std::to_string(i) + "_hn.csv";
    return text;
}

class MessageBoxEscape : public testing::TestWithParam<std::tuple<int, bool, int>> {};

TEST_P(MessageBoxEscape, IsAnsweredAsTheBoxsButtonsSay) {
    const Kind& kind = kKinds[std::get<0>(GetParam())];
    const bool tall = std::get<1>(GetParam());
    const Way& way = kWays[std::get<2>(GetParam())];
    const std::string text = tall ? tall_text() : "上書き保存しますか？";

    std::vector<test::BoxStep> steps{way.step()};
    if (!kind.on_escape) steps.push_back(test::press(kind.pressed));
    test::BoxDriver driver(steps);
    const int answer = QtUi().msgbox(text, kind.buttons, vbQuestion, kProgramTitle);

    ASSERT_TRUE(driver.shown);
    EXPECT_EQ(driver.scrolls, tall);
    if (kind.on_escape) {
        EXPECT_EQ(answer, *kind.on_escape);
        EXPECT_TRUE(driver.close_button);
    } else {
        EXPECT_EQ(driver.stood, std::vector<std::string>{steps[0].name});
        EXPECT_EQ(answer, kind.answer);
        EXPECT_FALSE(driver.close_button);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxEscape,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kKinds))), testing::Bool(),
                                          testing::Range(0, static_cast<int>(std::size(kWays)))),
                         [](const testing::TestParamInfo<std::tuple<int, bool, int>>& info) {
                             return std::string(kKinds[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "_tall_" : "_short_") +
                                    kWays[std::get<2>(info.param)].name;
                         });

// A question stands through Esc, close() and its close box one after the other, then takes
// the button pressed.
TEST(MessageBoxQuestion, StandsThroughEscCloseAndItsCloseBoxThenTakesItsButton) {
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "short");
        test::BoxDriver driver(
            {test::press_escape(), test::call_close(), test::press_close_box(), test::press(QDialogButtonBox::No)});
        EXPECT_EQ(QtUi().msgbox(tall ? tall_text() : "上書き保存しますか？", vbYesNo, vbQuestion, kProgramTitle), vbNo);
        EXPECT_EQ(driver.stood, (std::vector<std::string>{"Esc", "close()", "close box"}));
    }
}

}  // namespace
}  // namespace wavecart
