// The province option through the main window: the contest guessed from the input's file
// name, the master that cont_name_zlo.cfg names for it, the notes, the master buttons and
// the Convert gate, and the state-name item that conflicts with it.
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/ui/options/options_fixture.h"

namespace wavecart {
namespace {

using namespace test;

class ProvinceChoiceWindow : public OptionsWindow {
protected:
    void SetUp() override {
        OptionsWindow::SetUp();
        fs::create_directories(dir.path() / "Prov");
        fs::create_directories(dats);
        fs::create_directories(logs);
        write_file(dir.path() / "Prov" / "pacc.mas", "header\r\n");
        write_file(dir.path() / "Prov" / "ok県.mas", "header\r\n");
        // Header, then contest, master, text, number; quotes may hold commas.
        write_file(dir.path() / "cont_name_zlo.cfg",
                   sj("contest,master,note,no\r\n"
                      "\"PACC (DX)\",pacc.mas,\"Netherlands, provinces\",1\r\n"
                      " ARRL 10m Contest , ARDX.DAT ,states,2\r\n"
                      "URDXコンテスト(DX),ur_list.txt,none,3\r\n"
                      "ＯＫ／ＯＭＤＸコンテスト（ＤＸ）,ok県.mas,districts,4\r\n"));
        edit_cfg([&](Settings& s) { s.Prov_mas_dat_dir = utf8_to_cp932(dats.string() + "/"); });
    }

    // An input just chosen by an opener: the choice of master cleared. A zLog binary log is
    // written with the contest name the header is to hold (the current cont_name_h), since
    // the province option reads its header again.
    void choose(Wavecart* w, const char* name, const char* f_type) {
        if (std::string(f_type) == "zlo") write_file(logs / name, zlo_file(zlo_header(st.input.cont_name_h), {}));
        w->Check5->setChecked(false);
        st.input.in_name = logs / name;
        st.input.f_type = f_type;
        st.prov.mas_dat_name.clear();
        st.prov.mas_dat_name_sel.clear();
        w->Check5->click();
    }

    fs::path dats = dir.path() / "dats";
    fs::path logs = dir.path() / "logs";
};

struct GuessCase {
    const char* file;
    const char* f_type;
    const char* header_contest;  // the contest name the header left (zLog binary logs)
    const char* contest;         // cont_name_h afterwards
    const char* master;          // the chosen master under the program folder, "" none
    int found;                   // cont_name_auto_flag
    const char* note;            // lblMas_dat_zlo
    QColor note_colour;
};

TEST_F(ProvinceChoiceWindow, ContestGuessedFromTheNameChoosesTheMaster) {
    const char* guessed = "入力ﾌｧｲﾙ名より推測して指定しました。不適切なら再選択のこと";
    const GuessCase cases[] = {
        // "PA" inside JAPAN.
        {"JAPAN_2020.all", "all", "", "PACC (DX)", "Prov/pacc.mas", 1, guessed, kGreen},
        // "ARR" before any later fragment; the master is a *.dat of the contest logger.
        {"ARRL_DX.all", "all", "", "ARRL 10m Contest", "dats/ARDX.DAT", 1, guessed, kGreen},
        // "UR" (order 6) although "YO" and "RAC" occur too; field 2 names no master.
        {"YOUR_RACE.all", "all", "", "URDXコンテスト(DX)", "", 1, guessed, kGreen},
        // Not in the table: the IOTA note stays.
        {"IOTA2020.all", "all", "", "IOTA Contest", "", 0, "Prov , Oblast 取得は不可能です｡", kRed},
        // No fragment: the contest name is left as it was.
        {"JA1ZZZ.all", "all", "", "", "", 0, "＊．ｚｌｏ なら自動選択可能です。", kGreen},
        // A zLog binary log without fragment: its header's contest name is looked up.
        {"JA1ZZZ.zlo", "zlo", "PACC (DX)", "PACC (DX)", "Prov/pacc.mas", 1, guessed, kGreen},
        // A fragment replaces the header's contest name; a master name with a kanji.
        {"OK_2020.zlo", "zlo", "YO DX", "ＯＫ／ＯＭＤＸコンテスト（ＤＸ）", "Prov/ok県.mas", 1, guessed, kGreen},
    };
    Wavecart* w = load();
    for (const auto& c : cases) {
        st.input.cont_name_h = sj(c.header_contest);
        choose(w, c.file, c.f_type);
        EXPECT_EQ(st.input.cont_name_h, sj(c.contest)) << c.file;
        const fs::path expected = *c.master ? dir.path() / c.master : fs::path();
        EXPECT_EQ(st.prov.mas_dat_name, expected) << c.file;
        EXPECT_EQ(st.prov.mas_dat_name_sel, expected) << c.file;
        EXPECT_EQ(st.prov.cont_name_auto_flag, c.found) << c.file;
        EXPECT_EQ(w->lblMas_dat_zlo->text(), u(c.note)) << c.file;
        EXPECT_EQ(fore(w->lblMas_dat_zlo), c.note_colour) << c.file;
        // The viewer button needs a master that exists; Convert needs one too.
        const bool exists = *c.master && fs::exists(expected);
        EXPECT_EQ(w->cmdDisp_mas_dat->isEnabled(), exists) << c.file;
        EXPECT_EQ(w->cmdStart->isEnabled(), exists) << c.file;
        EXPECT_TRUE(w->cmdSetMas_mas->isEnabled()) << c.file;
        EXPECT_TRUE(w->Frame14->isEnabled()) << c.file;
    }
}

TEST_F(ProvinceChoiceWindow, NoMasterForATextLogAsksForOne) {
    Wavecart* w = load();
    choose(w, "JA1ZZZ.all", "all");
    EXPECT_EQ(w->lblMas_dat->text(), u("Master File の指定をして下さい。"));
    EXPECT_EQ(fore(w->lblMas_dat), kRed);
    EXPECT_EQ(w->lblShori->text(), u("Province の Master File の指定をして下さい。"));
    EXPECT_FALSE(w->cmdStart->isEnabled());
    EXPECT_FALSE(w->Toolbar1_Buttons(u("変換"))->isEnabled());

    // Clearing the option clears the notes and the request; Convert needs only the input.
    w->Check5->click();
    EXPECT_EQ(st.settings.Check5, "0");
    EXPECT_TRUE(w->lblMas_dat->text().isEmpty());
    EXPECT_TRUE(w->lblMas_dat_zlo->text().isEmpty());
    EXPECT_TRUE(w->lblShori->text().isEmpty());
    EXPECT_FALSE(w->Frame13->isEnabled());
    EXPECT_FALSE(w->cmdSetMas_mas->isEnabled());
    EXPECT_FALSE(w->txtProv_moji->isEnabled());
    EXPECT_TRUE(w->cmdStart->isEnabled());
}

TEST_F(ProvinceChoiceWindow, NoInputChosen) {
    Wavecart* w = load();
    w->Check5->click();
    EXPECT_EQ(st.settings.Check5, "1");
    EXPECT_EQ(fore(w->Check5), kBlue);
    EXPECT_TRUE(w->cmdSetMas_mas->isEnabled());
    EXPECT_TRUE(w->cmdSetMas_dat->isEnabled());
    EXPECT_TRUE(w->lblMas_dat_zlo->text().isEmpty());
    EXPECT_FALSE(w->cmdStart->isEnabled());
    EXPECT_EQ(st.input.cont_name_h, "");
}

TEST_F(ProvinceChoiceWindow, StateNameItemAndProvincesExcludeEachOther) {
    edit_saved_set([](Settings& s) { s.Rmks2_cfg = sj(",,,州名,,,,,,,,,"); });
    Wavecart* w = load();
    choose(w, "JAPAN_2020.all", "all");
    EXPECT_EQ(fore(w->lblRmks2(3)), kRed);
    EXPECT_EQ(w->lblShori->text(), u("州名 又は Province のどちらかにして下さい。"));
    EXPECT_FALSE(w->cmdStart->isEnabled());  // though the master was found

    w->Check5->click();
    EXPECT_EQ(fore(w->lblRmks2(3)), kBlack);
    EXPECT_TRUE(w->lblShori->text().isEmpty());
    EXPECT_TRUE(w->cmdStart->isEnabled());
}

TEST_F(ProvinceChoiceWindow, ShowingTheMasterWritesTheSettings) {
    Wavecart* w = load();
    choose(w, "JAPAN_2020.all", "all");
    forget_settings_files();
    w->cmdDisp_mas_dat->click();
    EXPECT_EQ(st.main.disp_name, dir.path() / "Prov" / "pacc.mas");
    EXPECT_TRUE(fs::exists(work_copy()));
    EXPECT_TRUE(w->lblShori->text().isEmpty());
}

TEST_F(ProvinceChoiceWindow, AMissingTableFindsNoContest) {
    Wavecart* w = load();
    fs::remove(dir.path() / "cont_name_zlo.cfg");
    choose(w, "JAPAN_2020.all", "all");
    EXPECT_EQ(st.input.cont_name_h, sj("PACC (DX)"));
    EXPECT_EQ(st.prov.cont_name_auto_flag, 0);
    EXPECT_FALSE(w->cmdDisp_mas_dat->isEnabled());
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace wavecart
