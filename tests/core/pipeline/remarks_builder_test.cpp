/*
 * Checks how one contact's item values become the remarks columns. A RemarksBuilder is made from a
 * row layout and a separator switch; build() turns the values into columns with and without the
 * manager, and finish() takes that result, applies the route and gives the final text and its
 * variants. Text added with append() has to go in between the two, so that it reaches the variants
 * as well.
 */
#include "core/frame/codepage.h"
#include "core/pipeline/remarks_builder.h"

#include <gtest/gtest.h>

#include <map>

using namespace wavecart;

namespace {

// A layout whose row 1 (and row 2) hold the given internal names and whose items have the
// given widths (by palette caption index).
RemarksLayout layout(std::vector<std::string> row1, std::map<int, std::string> widths = {},
                     std::vector<std::string> row2 = {}) {
    RemarksLayout l;
    l.widths.fill("");
    for (auto& [i, w] : widths) l.widths[i] = w;
    const std::vector<std::string>* rows[2] = {&row1, &row2};
    for (int r = 0; r < 2; ++r) {
        l.item_count[r] = static_cast<int>(rows[r]->size());
        for (size_t k = 0; k < rows[r]->size(); ++k) l.items[r][k] = (*rows[r])[k];
    }
    return l;
}

// Indexes into l.widths. Rows select items by name while widths go by index, so these numbers must
// agree with the builder's own item table.
constexpr int MNG = 0, RCVD = 11, MEMO = 4;

struct Case {
    const char* what;
    RemarksLayout l;
    bool check1;
    RmksItemValues v;
    bool route_n;
    // expected
    std::string rmks1, mng_text, variant1, variant3;
};

RmksItemValues values(std::string mng, std::string zone = "", std::string rcvd = "") {
    RmksItemValues v;
    v.mng_via = std::move(mng);
    v.qso_zone = std::move(zone);
    v.rcvd_wk = std::move(rcvd);
    return v;
}

TEST(RemarksBuilder, RowsManagerTextAndVariants) {
    RmksItemValues op_memo;
    op_memo.op = "QA1OP";
    RmksItemValues state;
    state.ardx_name = "Ohio";
    state.Check5 = true;
    RmksItemValues at_memo = values("@QA1MGR");
    at_memo.memo = "@ X";
    RmksItemValues sj;
    // CP932 takes two bytes for each of these characters, so a width of 3 must give 東京都, six
    // bytes; counting bytes would cut the second character in half.
    sj.memo = SJ("東京都港区");

    // Worked case, MNG width 6 with separator: "@QA1M" is padded to 6 and gets a separator, 7
    // characters; "13M" is padded to 4 and gets one, 5. Variant 1 is those 12 characters, rmks1
    // has one blank more, and variant 3 puts 7 blanks where the manager stood so that 13M stays in
    // its column. With no width set, a manager at the start of the row leaves no gap, and rmks1
    // loses its trailing blanks.
    const Case cases[] = {
        {"no widths, separator, manager", layout({"MNG", "ZONE"}), true, values("@QA1MGR", "CQ = 25"), false,
         "@QA1MGR CQ = 25", "@QA1MGR ", "@QA1MGR CQ = 25 ", "CQ = 25 "},
        {"no widths, no manager: no leading blank", layout({"MNG", "ZONE"}), true, values("", "CQ = 25"), false,
         "CQ = 25", " ", "CQ = 25 ", "CQ = 25 "},
        {"no widths, no separator", layout({"MNG", "ZONE"}), false, values("@QA1MGR", "CQ = 25"), false,
         "@QA1MGRCQ = 25", "@QA1MGR ", "@QA1MGRCQ = 25 ", "CQ = 25 "},
        {"OP % and an empty memo=", layout({"OP %", "memo="}), true, op_memo, false, "%QA1OP%", " ", "%QA1OP% ", "%QA1OP% "},
        {"MNG width 6 with separator", layout({"MNG", "Rcvd"}, {{MNG, "6"}, {RCVD, "4"}}), true,
         values("@QA1M", "", "13M"), false, "@QA1M  13M   ", "@QA1M  ", "@QA1M  13M  ", "       13M  "},
        {"a manager longer than its width, no separator", layout({"MNG", "Rcvd"}, {{MNG, "6"}}), false,
         values("@LONGMANAGER", "", "13M"), false, "@LONGM13M ", "@LONGMA", "@LONGM13M", "      13M"},
        {"MNG in the middle, width on another item", layout({"Rcvd", "MNG", "ZONE"}, {{RCVD, "4"}}), true,
         values("@QA1MGR", "CQ = 25", "13M"), false, "13M  @QA1MGR CQ = 25  ", "@QA1MGR ", "13M  @QA1MGR CQ = 25 ",
         "13M   CQ = 25 "},
        {"route N: the columns leave the manager out", layout({"MNG", "ZONE"}), true, values("@QA1MGR", "CQ = 25"),
         true, "CQ = 25", "@QA1MGR ", "@QA1MGR CQ = 25 ", "CQ = 25 "},
        {"state name empty while Check5 is on", layout({"s_name"}), true, state, false, "", " ", " ", " "},
        {"an empty row", layout({}), true, values("@QA1MGR"), false, "", "@QA1MGR ", " ", " "},
        {"an item name outside the table adds nothing", layout({"bogus", "ZONE"}), true, values("", "CQ = 5"), false,
         "CQ = 5", " ", "CQ = 5 ", "CQ = 5 "},
        {"every \"@ \" leaves the variants", layout({"MNG", "memo"}), true, at_memo, false, "@QA1MGR @ X", "@QA1MGR ",
         "@QA1MGR X ", "X "},
        {"widths count characters", layout({"memo"}, {{MEMO, "3"}}), false, sj, false, SJ("東京都 "), " ",
         SJ("東京都"), SJ("東京都")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemarksBuilder b(c.l, c.check1);
        // The route is not known to build(), so mng_text is the same for route N; the manager is
        // left out of rmks1 in finish().
        const ContactRemarks r = b.build(c.v);
        EXPECT_EQ(r.mng_text, c.mng_text);
        const FinalRemarks f = b.finish(r, c.route_n, "");
        EXPECT_EQ(f.rmks1, c.rmks1);
        EXPECT_EQ(f.variant1, c.variant1);
        EXPECT_EQ(f.variant3, c.variant3);
    }
}

// The result is one character longer than the width, padded or cut: width 6 gives 7 characters for
// "@QA1M", and width 3 cuts "@QA1MGR" to "@QA1". Without a width the manager gets one blank after
// it, so no manager at all still gives a single blank.
TEST(RemarksBuilder, ManagerTextWidths) {
    struct {
        const char* width;
        const char* mng_via;
        const char* want;
    } cases[] = {
        {"", "", " "},        {"0", "", " "},        {"6", "", "       "}, {"6", "@QA1M", "@QA1M  "},
        {"3", "@QA1MGR", "@QA1"}, {"", "@QA1MGR", "@QA1MGR "},
    };
    for (const auto& c : cases) {
        RemarksBuilder b(layout({}, {{MNG, c.width}}), true);
        EXPECT_EQ(b.mng_text(c.mng_via), c.want) << c.width << " " << c.mng_via;
    }
}

TEST(RemarksBuilder, WidthTotalAndRowTwo) {
    RemarksBuilder none(layout({"MNG"}), true);
    EXPECT_EQ(none.rmks_width_total(), 0);
    RemarksBuilder some(layout({"MNG"}, {{MNG, "6"}, {RCVD, "10"}}, {"Rcvd", "rmk2"}), false);
    EXPECT_EQ(some.rmks_width_total(), 16);
    RmksItemValues v = values("@W1AW", "", "13M");
    v.Rmks2_comment = "TNX";
    const ContactRemarks r = some.build(v);
    // 13M is padded to its width of 10, and with the separator off TNX follows directly.
    EXPECT_EQ(r.rmks2, "13M       TNX");
    const FinalRemarks f = some.finish(r, false, "");
    // With widths set nothing is trimmed: Rmks1 keeps the blank added for the "$DX" value.
    EXPECT_EQ(f.rmks1, "@W1AW  ");
    EXPECT_EQ(f.variant4, "13M       TNX");
}

TEST(RemarksBuilder, TheProvinceAppendKeepsTheManagerFreeColumnAligned) {
    RemarksBuilder b(layout({"MNG", "Rcvd"}, {{MNG, "6"}, {RCVD, "4"}}), true);
    ContactRemarks r = b.build(values("@QA1M", "", "ON"));
    // The text goes to both forms of the column after a joining blank. ON is padded to 4, the
    // separator makes 5 and the joining blank 6, so Ontario starts at the same position with and
    // without the manager.
    r.append(1, "Ontario");
    EXPECT_EQ(r.rmks1, "@QA1M  ON    Ontario");
    EXPECT_EQ(r.rmks1_no_mng, "       ON    Ontario");
    const FinalRemarks f = b.finish(r, false, "");
    EXPECT_EQ(f.variant3, "       ON    Ontario");

    ContactRemarks empty;
    empty.append(2, "Ontario");
    EXPECT_EQ(empty.rmks2, "Ontario");  // an empty column gets no leading blank
    EXPECT_EQ(empty.rmks2_no_mng, "Ontario");
    empty.append(0, "X");  // neither column chosen
    EXPECT_EQ(empty.rmks1, "");
}

}  // namespace
