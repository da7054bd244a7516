/*
 * Tests the province masters from file to remark. Two readers, one for .mas and one for .dat
 * files, build the same kind of table of codes and names, and the extension selects the reader.
 * The look-up then cleans the received exchange, searches the table for it and appends the name
 * found to the chosen remark column. The readers keep codes as written and keep duplicates, so the
 * order of the entries matters to the look-up.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/pipeline/provinces.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Pairs the codes and names by index, which relies on the two lists running in parallel. Comparing
// the pairs checks order and duplicates too, which find would hide.
Entries entries(const ProvinceTable& t) {
    Entries e;
    for (size_t i = 0; i < t.size(); ++i) e.emplace_back(t.codes()[i], t.names()[i]);
    return e;
}

TEST(Provinces, MasReaderSkipsCommentsBlankLinesAndLinesWithoutAComma) {
    TempDir tmp;
    TraceLog trace;
    ASSERT_TRUE(trace.open(tmp / "trace.txt"));
    const ProvinceTable t = read_prov_mas(trace, fixture("provinces/ve.mas"));
    // Closed before the file is read back below, so that the whole log is on disk by then.
    trace.close();
    EXPECT_EQ(entries(t), (Entries{{"ON", "Ontario"},
                                   {"QC", "Quebec"},
                                   {"BC", "British Columbia"},
                                   {"ON", "Second Ontario"},
                                   {" AB", "Alberta"},
                                   {"HK", SJ("北海道")}}));
    EXPECT_EQ(*t.find("ON"), "Ontario");  // the first entry of a code wins
    EXPECT_EQ(t.find("AB"), nullptr);     // codes stand as written
    const std::string log = cp932_to_utf8(read_file(tmp / "trace.txt"));
    EXPECT_NE(log.find("Private sub read_prov_mas()\r\nmas_dat_name ： "), std::string::npos);
    EXPECT_NE(log.find("(5 行目)"), std::string::npos);  // the line without a comma is named
}

TEST(Provinces, DatReaderTabsFullWidthBlanksCodeListsAndEndOfFile) {
    TraceLog trace;
    // The trace is never opened here, so the reader has to work without a log file. A line listing
    // several codes gives one entry per code, as with ON and OT. An entry can also end up with an
    // empty code, which the look-up must not match.
    const ProvinceTable t = read_prov_dat_all(trace, fixture("provinces/ve.dat"));
    EXPECT_EQ(entries(t), (Entries{{"ON", "Ontario"},
                                   {"OT", "Ontario"},
                                   {"QC", "Quebec"},
                                   {"BC", "British Columbia"},
                                   {"NB", "New Brunswick"},
                                   {"", "NOBLANK"},
                                   {"01", SJ("北海道")},
                                   {"02", SJ("北海道")}}));
}

TEST(Provinces, ReaderByExtensionAndAnUnreadableMaster) {
    TraceLog trace;
    // The kind is taken from the path alone, without regard to case; these files need not exist.
    EXPECT_EQ(prov_master_kind("/a/VE.MAS"), ProvMasterKind::Mas);
    EXPECT_EQ(prov_master_kind("/a/ve.Dat"), ProvMasterKind::Dat);
    EXPECT_EQ(prov_master_kind("/a/ve.txt"), ProvMasterKind::None);
    EXPECT_EQ(read_prov_master(trace, fixture("provinces/ve.dat")).size(), 8u);
    try {
        read_prov_master(trace, "/nonexistent/x.mas");
        ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
        // The error carries the path as it was given, so the user can be told which master failed.
        EXPECT_EQ(e.file(), "/nonexistent/x.mas");
    }
}

TEST(Provinces, LookUpAppendsTheNameToTheChosenColumn) {
    TraceLog trace;
    const ProvinceTable mas = read_prov_mas(trace, fixture("provinces/ve.mas"));
    const ProvinceTable dat = read_prov_dat_all(trace, fixture("provinces/ve.dat"));
    struct {
        const char* what;
        const ProvinceTable* t;
        const char* rcvd;
        bool Check13;
        // 1 chooses Rmks1, 2 chooses Rmks2, and 0 leaves both as they are while the code still
        // counts as found.
        int column;
        const char* prefix;
        const char *rmks1, *rmks2;
        // expected
        bool found;
        const char *rcvd_after, *rmks1_after;
        std::string rmks2_after;
    } cases[] = {
        {"Rmks1, no prefix", &mas, "ON", false, 1, "", "13M", "", true, "ON", "13M Ontario", ""},
        {"Rmks1 with a prefix", &mas, " ON ", false, 1, "Province = ", "13M", "", true, "ON",
         "13M Province = Ontario", ""},
        {"an empty Rmks2 gets no leading blank", &mas, "ON", false, 2, "", "X", "", true, "ON", "X", "Ontario"},
        {"neither column", &mas, "ON", false, 0, "", "X", "Y", true, "ON", "X", "Y"},
        {"digits removed without Check13", &mas, "ON5", false, 1, "", "", "", true, "ON", "Ontario", ""},
        {"digits kept with Check13", &mas, "ON5", true, 1, "", "", "", false, "ON5", "", ""},
        {"a code list of the .dat master", &dat, "OT", false, 1, "", "", "", true, "OT", "Ontario", ""},
        {"numeric codes need Check13", &dat, "01", true, 2, "", "", "", true, "01", "", SJ("北海道")},
        {"numeric codes without Check13: empty exchange", &dat, "01", false, 2, "", "", "", false, "", "", ""},
        {"not in the table", &mas, "ZZ", false, 1, "", "A", "", false, "ZZ", "A", ""},
        {"the empty code never matches", &dat, "", false, 1, "", "", "", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContactRemarks r;
        // The remarks and their manager-free twins start out equal, so one expected text serves
        // for both after the call.
        r.rmks1 = r.rmks1_no_mng = c.rmks1;
        r.rmks2 = r.rmks2_no_mng = c.rmks2;
        std::string rcvd = c.rcvd;
        const ProvLookupOptions o{c.Check13, c.column, c.prefix};
        // The exchange is changed in place even when nothing is found. It is trimmed, and without
        // Check13 it loses its digits: "ON5" becomes "ON" and matches, while "01" becomes empty
        // and fails although the .dat table holds an empty code. With Check13 "01" is found, but
        // "ON5" is not.
        EXPECT_EQ(get_prov_mas(*c.t, rcvd, o, r), c.found);
        EXPECT_EQ(rcvd, c.rcvd_after);
        // A blank joins the name to text already there, and the prefix goes between them: "13M"
        // becomes "13M Province = Ontario". An empty column gets no blank, and a failed look-up
        // leaves the column alone.
        EXPECT_EQ(r.rmks1, c.rmks1_after);
        EXPECT_EQ(r.rmks2, c.rmks2_after);
        EXPECT_EQ(r.rmks1_no_mng, c.rmks1_after);  // the manager-free twins get the name too
        EXPECT_EQ(r.rmks2_no_mng, c.rmks2_after);
    }
}

}  // namespace
