// The option controls of the main window walked from the table of controls: each change
// shows in its setting, its caption colour and the settings files its handler writes; the
// exclusive pairs and triples, the web look-up group, the interval box, the text boxes and
// the restore of stored values a control cannot take.
#include "tests/ui/options/options_fixture.h"
#include "tests/support/files.h"

#include <QRegularExpression>
#include <functional>

namespace wavecart {
namespace {

using namespace test;

// Clicks or edits the option controls of a loaded main window and checks what each change leaves
// in the settings state, in the caption colours and on disk. Two tables drive the check boxes and
// the option groups through common loops, and single tests cover the controls that act on one
// another. To tie file writes to one action, a test deletes both settings files, acts, and then
// asks which exist again; the enum values are bits, so the work copy (1) and the saved set (2)
// together give kBoth (3). The tests at the end edit the saved set before loading, to see how
// stored values are taken up.
enum Files { kNone = 0, kWork = 1, kSaved = 2, kBoth = 3 };

using Value = std::function<std::string(const AppState&)>;

// Wraps a pointer to a Settings member in a function of the whole state, so that one table column
// can hold these keys beside the lambdas that read Check9 and Check13 from st.main.
Value key(std::string Settings::*k) {
    return [k](const AppState& s) { return s.settings.*k; };
}

class OptionControls : public OptionsWindow {
protected:
    // The order matters: the base creates the configuration that edit_cfg reads and rewrites, and
    // load() copies the files into st, so an edit made after it would not reach the window by
    // itself. A test that needs other stored values before the load uses OptionsWindow directly.
    void SetUp() override {
        OptionsWindow::SetUp();
        const fs::path names = dir.path() / "names";
        fs::create_directories(names);
        // Check15 can be switched on while this file exists; BoxesWithARuleOfTheirOwn removes it
        // to see the option refused.
        test::write_file(names / "name_mas.txt", "header\r\n");
        edit_cfg([&](Settings& s) {
            s.name_mas_dir = utf8_to_cp932(names.string() + "/");
            s.inet_flag = "OK";
        });
        w = load();
    }

    // Looks at existence alone, so the result means "written since the last
    // forget_settings_files()". Without that call the files left by set-up or an earlier click
    // would count too.
    Files written() const {
        return static_cast<Files>((fs::exists(work_copy()) ? kWork : 0) | (fs::exists(saved_set()) ? kSaved : 0));
    }

    Wavecart* w = nullptr;
};

// Expectations for one box. The colour applies to the ticked state, a cleared box being expected
// in black, and the files are given per direction because Check09 writes the work copy when ticked
// and nothing when cleared.
struct BoxRow {
    const char* box;
    Value setting;
    QColor on;
    Files when_ticked;
    Files when_cleared;
};

TEST_F(OptionControls, EachCheckBoxKeepsItsSettingCaptionAndFiles) {
    const BoxRow rows[] = {
        {"Check1", key(&Settings::Check1), kBlue, kNone, kNone},
        {"Check2", key(&Settings::Check2), kBlue, kNone, kNone},
        {"Check3", key(&Settings::Check3), kBlue, kSaved, kSaved},
        {"Check4", key(&Settings::Check4), kBlue, kSaved, kSaved},
        {"Check5", key(&Settings::Check5), kBlue, kNone, kNone},
        {"Check6", key(&Settings::Check6), kBlue, kNone, kNone},
        {"Check9", [](const AppState& s) { return s.main.Check9; }, kBlue, kNone, kNone},
        {"Check10", key(&Settings::Check10), kBlue, kNone, kNone},
        {"Check12", key(&Settings::Check12), kBlue, kNone, kNone},
        {"Check13", [](const AppState& s) { return s.main.Check13; }, kBlue, kNone, kNone},
        {"Check15", key(&Settings::Check15), kBlue, kNone, kNone},
        {"Check16", key(&Settings::Check16), kBlue, kBoth, kBoth},
        {"Check17", key(&Settings::Check17), kBlue, kNone, kNone},
        {"Check18", key(&Settings::Check18), kBlue, kNone, kNone},
        {"Check19", key(&Settings::Check19), kGreen, kNone, kNone},
        {"Check20", key(&Settings::Check20), kBlue, kNone, kNone},
        {"Check21", key(&Settings::Check21), kBlue, kNone, kNone},
        {"Check22", key(&Settings::Check22), kBlue, kNone, kNone},
        {"Check23", key(&Settings::Check23), kBlue, kNone, kNone},
        {"Check25", key(&Settings::Check25), kBlue, kNone, kNone},
        {"Check26", key(&Settings::Check26), kBlue, kNone, kNone},
        {"Check27", key(&Settings::Check27), kBlue, kNone, kNone},
        {"Check28", key(&Settings::Check28), kBlue, kNone, kNone},
        {"Check29", key(&Settings::Check29), kBlue, kNone, kNone},
        {"Check02", key(&Settings::Check02), kBlue, kNone, kNone},
        {"Check04", key(&Settings::Check04), kBlue, kNone, kNone},
        {"Check05", key(&Settings::Check05), kBlue, kNone, kNone},
        {"Check06", key(&Settings::Check06), kBlue, kNone, kNone},
        {"Check09", key(&Settings::Check09), kBlue, kWork, kNone},
    };
    // Every box usable: the worked-before test on, the web look-up and the QTH master in use.
    w->Option04(1)->click();
    // setChecked gives a ticked box whatever the state before, where click() would flip it. The
    // rows for Check18 and Check29 flip these two boxes themselves, but their second click ticks
    // them again, so Check22, further down the table, is still usable.
    w->Check18->setChecked(true);
    w->Check29->setChecked(true);

    for (const auto& r : rows) {
        auto* box = w->findChild<QCheckBox*>(r.box);
        ASSERT_NE(box, nullptr) << r.box;
        // click() does nothing on a disabled button, so a greyed box would otherwise fail below
        // with misleading messages about its setting and colour.
        ASSERT_TRUE(box->isEnabled()) << r.box;
        // Two clicks cover both directions whatever the box starts with, and leave it as it was
        // found for the rows after it. A box that starts cleared is checked first for "1", its own
        // colour and when_ticked, then for "0", black and when_cleared.
        for (int turn = 0; turn < 2; ++turn) {
            const bool was = value(box) == 1;
            forget_settings_files();
            box->click();
            const bool now = value(box) == 1;
            EXPECT_NE(now, was) << r.box;
            EXPECT_EQ(r.setting(st), now ? "1" : "0") << r.box;
            EXPECT_EQ(fore(box), now ? r.on : kBlack) << r.box;
            EXPECT_EQ(written(), now ? r.when_ticked : r.when_cleared) << r.box << (now ? " ticked" : " cleared");
        }
    }
}

struct GroupRow {
    const char* group;
    std::string Settings::*setting;
    // A step must not name the member already selected, as the loop asserts; this is why lists
    // such as 1, 2, 3, 0 come back to the starting member last.
    std::vector<int> steps;           // members selected in this order
    std::function<void(Wavecart&, int)> before;  // makes the member usable
    Files files;
};

// The rows share one window, so each starts from what the rows above left behind. Moving a row, or
// changing its steps or its preparation, can make a later row's first member the one already
// selected.
TEST_F(OptionControls, EachOptionGroupKeepsItsSettingCaptionsAndFiles) {
    auto none = [](Wavecart&, int) {};
    auto provinces = [](Wavecart& w, int) { w.Check5->setChecked(true); };
    const GroupRow rows[] = {
        {"Option02", &Settings::Option02, {1, 2, 3, 4, 0}, [](Wavecart& w, int) { w.Option08(1)->click(); }, kNone},
        {"Option04", &Settings::Option04, {1, 2, 3, 0}, none, kSaved},
        {"Option05", &Settings::Option05, {1, 3, 2, 0},
         [](Wavecart& w, int m) {
             // Option2 decides which conversions are enabled, and changing it puts Option05 back
             // to 0. Steps 1 and 3 need Option2(0), step 2 needs Option2(1). Step 0 leaves Option2
             // alone, since a reset would select member 0 before the click under test. Option2(1)
             // therefore stays selected, and the Option2 row below starts with 0.
             if (m != 0) w.Option2(m == 2 ? 1 : 0)->click();
         },
         kBoth},
        {"Option08", &Settings::Option08, {0, 1}, none, kNone},  // "分けない" since Option02
        {"Option2", &Settings::Option2, {0, 1}, none, kNone},  // "J ST" since Option05
        {"Option3", &Settings::Option3, {1, 0}, provinces, kNone},
        {"Option4", &Settings::Option4, {0, 1, 3, 4, 2}, provinces, kNone},
        {"Option5", &Settings::Option5, {1, 2, 3, 0}, none, kNone},
        {"Option6", &Settings::Option6, {1, 2, 3, 0}, none, kNone},
        {"Option7", &Settings::Option7, {0, 1}, none, kNone},
        {"Option10", &Settings::Option10, {1, 2, 0}, [](Wavecart& w, int) { w.Check18->setChecked(true); }, kNone},
    };
    for (const auto& r : rows) {
        for (int m : r.steps) {
            // Runs ahead of forget_settings_files(), so files written by the preparing clicks are
            // not counted as the member's own.
            r.before(*w, m);
            auto* member = w->findChild<QRadioButton*>(member_name(r.group, m));
            ASSERT_NE(member, nullptr) << r.group << m;
            ASSERT_TRUE(member->isEnabled()) << r.group << m;
            ASSERT_FALSE(member->isChecked()) << r.group << m;
            forget_settings_files();
            member->click();
            EXPECT_EQ(st.settings.*r.setting, std::to_string(m)) << r.group;
            // The escaped bracket ends the group name, so a group whose name merely begins with
            // the same characters is not matched. Every member is looked at, which also shows that
            // the one selected before has gone back to black.
            for (QRadioButton* other : w->findChildren<QRadioButton*>(QRegularExpression("^" + u(r.group) + "\\(")))
                EXPECT_EQ(fore(other), other == member ? kBlue : kBlack) << r.group << m;
            EXPECT_EQ(written(), r.files) << r.group << m;
        }
    }
    // The start-up page of SSTab2 is remembered for the run.
    w->Option5(2)->click();
    EXPECT_EQ(st.main.Option5_saved, 2);
    EXPECT_EQ(st.main.Option5_index, 2);
}

TEST_F(OptionControls, FullCallSwapsExcludeEachOther) {
    // With Option04(0) both swap boxes are disabled and their clicks would be ignored.
    w->Option04(1)->click();
    w->Check4->click();
    ASSERT_EQ(value(w->Check4), 1);
    // Check4 has just written the saved set; deleting it here means that the values read below
    // come from the click on Check3. Finding Check4 as "0" there shows that it was cleared before
    // the file was last written.
    forget_settings_files();
    w->Check3->click();
    EXPECT_EQ(value(w->Check4), 0);
    EXPECT_EQ(fore(w->Check4), kBlack);
    EXPECT_EQ(fore(w->Check3), kBlue);
    EXPECT_EQ(stored(saved_set(), &Settings::Check3), "1");
    EXPECT_EQ(stored(saved_set(), &Settings::Check4), "0");
    EXPECT_FALSE(fs::exists(work_copy()));
}

TEST_F(OptionControls, StartUpPageBoxesExcludeEachOther) {
    // Check9 is no member of the triple Check7, Check8 and Check11: ticking it leaves Check7
    // ticked, and it stays ticked itself when Check11 takes over. The saved page is 0 for Check7,
    // 1 for Check8 and 2 for Check11.
    w->Check9->click();
    ASSERT_EQ(value(w->Check7), 1);
    w->Check11->click();
    EXPECT_EQ(value(w->Check7), 0);
    EXPECT_EQ(value(w->Check8), 0);
    EXPECT_EQ(value(w->Check9), 1);
    EXPECT_EQ(st.settings.disp_top_SSTab, 2);
    EXPECT_EQ(fore(w->Check11), kBlue);
    EXPECT_EQ(fore(w->Check7), kBlack);

    // Clearing the ticked box keeps the saved page and its colour.
    w->Check11->click();
    EXPECT_EQ(value(w->Check11), 0);
    EXPECT_EQ(st.settings.disp_top_SSTab, 2);
    EXPECT_EQ(fore(w->Check11), kBlue);
    w->Check8->click();
    EXPECT_EQ(st.settings.disp_top_SSTab, 1);
}

TEST_F(OptionControls, BoxesWithARuleOfTheirOwn) {
    // Check14 cannot be switched off.
    w->Check14->click();
    EXPECT_EQ(value(w->Check14), 1);
    EXPECT_EQ(fore(w->Check14), kBlue);
    EXPECT_EQ(st.settings.Check14, "1");

    // Clearing the zone item selects the right-hand digits.
    w->Option7(0)->click();
    w->Check6->click();
    EXPECT_TRUE(w->Option7(1)->isChecked());
    EXPECT_EQ(st.settings.Option7, "1");

    // Without a name master Check15 stays ticked but the option is off.
    fs::remove(dir.path() / "names" / "name_mas.txt");
    // The file was removed after the window had loaded, so the refusal shows that the master is
    // looked for at the click. Tick and setting then differ on purpose: the box reads 1 while the
    // setting is "0".
    w->Check15->click();
    EXPECT_EQ(value(w->Check15), 1);
    EXPECT_EQ(fore(w->Check15), kBlack);
    EXPECT_EQ(st.settings.Check15, "0");

    // The QTH-master boxes keep their ticks while greyed out.
    w->Check29->click();
    w->Check27->click();
    w->Check29->click();
    EXPECT_FALSE(w->Check27->isEnabled());
    EXPECT_EQ(value(w->Check27), 1);
    EXPECT_EQ(st.settings.Check27, "1");
    w->Check29->click();
    EXPECT_TRUE(w->Check27->isEnabled());
}

TEST_F(OptionControls, WebLookUpAndItsPriorityGroup) {
    w->Check18->click();
    w->Check23->click();
    EXPECT_EQ(value(w->Check22), 1);  // searching N contacts follows copying them
    w->Option10(2)->click();
    EXPECT_EQ(w->Label29->text(), u("WEB優先、MNG ﾌｧｲﾙ 補完"));
    EXPECT_EQ(fore(w->Label29), kDarkRed);

    w->Check18->click();
    // Switching the look-up off clears Check22 in both box and setting, unlike the QTH-master
    // boxes, which keep their ticks. Check23 stays enabled and ticked, and Check22 is ticked again
    // when the look-up returns.
    EXPECT_EQ(value(w->Check22), 0);
    EXPECT_FALSE(w->Check22->isEnabled());
    EXPECT_EQ(st.settings.Check22, "0");
    EXPECT_TRUE(w->Check23->isEnabled());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(w->Option10(i)->isEnabled());
    EXPECT_EQ(w->Label26->text(), u("MNG ファイルのみ有効"));
    EXPECT_EQ(fore(w->Label26), kGreen);
    EXPECT_EQ(w->Label29->text(), u("MNG ファイルのみ有効"));
    EXPECT_EQ(fore(w->Label29), kGreen);

    w->Check18->click();
    EXPECT_EQ(value(w->Check22), 1);
    EXPECT_TRUE(w->Check22->isEnabled());
    EXPECT_EQ(w->Label26->text(), u("Web サーチして下記条件"));
    EXPECT_EQ(fore(w->Label26), kBlue);
    // The text for Option10(2) is back without a new click on the group, so its selection
    // outlasted the time it was disabled.
    EXPECT_EQ(w->Label29->text(), u("WEB優先、MNG ﾌｧｲﾙ 補完"));
}

TEST_F(OptionControls, InputTimeZoneResetsTheConversion) {
    w->Option05(1)->click();
    forget_settings_files();
    w->Option2(1)->click();
    EXPECT_TRUE(w->Option05(0)->isChecked());
    EXPECT_FALSE(w->Option05(1)->isEnabled());
    EXPECT_FALSE(w->Option05(3)->isEnabled());
    EXPECT_TRUE(w->Option05(2)->isEnabled());
    EXPECT_EQ(st.settings.Option05, "0");
    EXPECT_EQ(st.settings.Option2, "1");
    // Both files were written by the conversion's reset, before Option2 changed.
    EXPECT_EQ(stored(saved_set(), &Settings::Option05), "0");
    // The state already holds "1" here while the file holds "0": the click on Option2 caused a
    // write through the reset, but none after its own setting changed.
    EXPECT_EQ(stored(saved_set(), &Settings::Option2), "0");
    EXPECT_EQ(stored(work_copy(), &Settings::Option05), "0");
}

TEST_F(OptionControls, SplitOutputCannotKeepTheInputOrder) {
    // Member 4 of Option02 is disabled while Option08(0) is selected, so this has to come first.
    w->Option08(1)->click();
    w->Option02(4)->click();
    w->Option08(0)->click();
    EXPECT_TRUE(w->Option02(0)->isChecked());
    EXPECT_FALSE(w->Option02(4)->isEnabled());
    EXPECT_EQ(st.settings.Option02, "0");
    // Going back to Option08(1) enables member 4 again but does not select it; the choice made in
    // between, 3, is kept.
    w->Option02(3)->click();
    w->Option08(1)->click();
    EXPECT_TRUE(w->Option02(4)->isEnabled());
    EXPECT_TRUE(w->Option02(3)->isChecked());
}

TEST_F(OptionControls, NoQslTestWithoutItsDatabase) {
    // Set by hand, because the handler of Option04 goes by this label to decide whether Option01
    // and the count button are usable. The four boxes below depend on Option04 alone: enabled at
    // 2, disabled at 0.
    w->lblH_r->setText(u("なし"));
    w->Option04(2)->click();
    EXPECT_FALSE(w->Option01(0)->isEnabled());
    EXPECT_EQ(fore(w->Option01(0)), QColor(128, 128, 128));
    EXPECT_FALSE(w->cmdCount->isEnabled());
    for (QCheckBox* b : {w->Check04, w->Check05, w->Check3, w->Check4}) EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(stored(saved_set(), &Settings::Option04), "2");
    w->Option04(0)->click();
    for (QCheckBox* b : {w->Check04, w->Check05, w->Check3, w->Check4}) EXPECT_FALSE(b->isEnabled());
}

TEST_F(OptionControls, NoQslDatabaseStateOnOption01) {
    wavecart::test::TempDir db;
    wavecart::test::write_file(db / "Hamlog.hdb", "x");
    wavecart::test::write_file(db / "Hamlog.mst", "x");
    // Changed in the state after the load, which is enough because the path is looked up at each
    // click on a member of Option04 other than 0. Removing Hamlog.hdb alone raises the flag,
    // though Hamlog.mst is still there.
    st.settings.hamlog_hdb_dir = (db / "Hamlog.hdb").string();
    w->Option04(1)->click();
    EXPECT_EQ(st.main.op04_err_flag, 0);
    EXPECT_FALSE(w->Option01(0)->isHidden());
    EXPECT_EQ(w->lblH_r->text(), "");
    std::filesystem::remove(db / "Hamlog.hdb");
    w->Option04(2)->click();
    EXPECT_EQ(st.main.op04_err_flag, 1);
    EXPECT_EQ(st.main.op04_wk, st.settings.hamlog_hdb_dir);
    EXPECT_TRUE(w->Option01(0)->isHidden());
    EXPECT_EQ(w->lblH_r->text(), u("なし"));
    EXPECT_FALSE(w->cmdCount->isEnabled());
    // Off: Option01 hidden, the flag kept.
    w->Option04(0)->click();
    EXPECT_TRUE(w->Option01(0)->isHidden());
    EXPECT_EQ(st.main.op04_err_flag, 1);
    // The database back: shown again.
    wavecart::test::write_file(db / "Hamlog.hdb", "x");
    w->Option04(3)->click();
    EXPECT_EQ(st.main.op04_err_flag, 0);
    EXPECT_FALSE(w->Option01(0)->isHidden());
}

TEST_F(OptionControls, ZoneAndProvincePrefixes) {
    w->Option6(3)->click();
    EXPECT_TRUE(w->Label10->text().isEmpty());
    EXPECT_FALSE(w->txtZone_moji->isHidden());
    // The trailing blank is part of the prefix and must survive, whereas the operator name in the
    // text box test is trimmed.
    w->txtZone_moji->setText("Zn ");
    EXPECT_EQ(st.settings.Zone_moji, "Zn ");
    w->Option6(1)->click();
    EXPECT_TRUE(w->txtZone_moji->isHidden());
    EXPECT_TRUE(w->cmdDisp->isHidden());
    EXPECT_EQ(w->Label10->text(), "'CQ = '");
    // The button works from the kept prefix although the text box is now hidden. The delete button
    // after it empties both the current and the saved prefix.
    w->cmdZone_moji_save->click();
    EXPECT_EQ(st.settings.Zone_moji_save, "Zn ");
    w->cmdDel->click();
    EXPECT_EQ(st.settings.Zone_moji, "");
    EXPECT_EQ(st.settings.Zone_moji_save, "");

    w->Check5->setChecked(true);
    w->Option4(4)->click();
    EXPECT_FALSE(w->txtProv_moji->isHidden());
    w->txtProv_moji->setText("Pref ");
    EXPECT_EQ(st.settings.Prov_moji, "Pref ");
    w->cmdDelProv->click();
    EXPECT_EQ(st.settings.Prov_moji, "");
    w->Option4(0)->click();
    EXPECT_TRUE(w->txtProv_moji->isHidden());
}

TEST_F(OptionControls, TextBoxesAndTheIntervalBox) {
    forget_settings_files();
    // One character is kept, so "JA" is stored as "J"; the year box likewise keeps "2024" of
    // "2024x".
    w->txtQSL_Q->setText("JA");
    EXPECT_EQ(st.settings.QSL_Q, "J");
    EXPECT_EQ(written(), kBoth);
    w->txtQSL_Q->clear();
    EXPECT_EQ(stored(saved_set(), &Settings::QSL_Q), "");

    forget_settings_files();
    w->txtYYYY->setText("2024x");
    EXPECT_EQ(st.settings.YYYY, "2024");
    EXPECT_EQ(written(), kWork);

    forget_settings_files();
    w->Combo1->setEditText("5");
    EXPECT_EQ(st.settings.GetMng_Interval, "5");
    EXPECT_EQ(written(), kWork);

    w->txtOp_name->setText("  JA1ABC ");
    EXPECT_EQ(st.reader.op_name_filter, "JA1ABC");
    w->txtNo_qsl_cty->setText("p5, ja");
    EXPECT_EQ(st.settings.No_qsl_cty, "P5, JA");

    // The first remark takes a comma silently, the second raises a message box but still keeps the
    // text. The answer is supplied before setText because the box comes up during that call.
    w->txtRmks1->setText("a,b");
    EXPECT_EQ(st.Rmks1_comment, "a,b");
    EXPECT_TRUE(ui.boxes.empty());
    ui.answer(vbOK);
    w->txtRmks2->setText("tnx,73");
    EXPECT_EQ(st.Rmks2_comment, "tnx,73");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "半角のカンマや \" は使用不可です！");
}

// Values of an edited settings file that no member takes fall back to the group's default.
TEST_F(OptionsWindow, StoredGroupValuesThatNameNoMemberFallBackToTheDefault) {
    // (A stored Option2 other than "0" is "J ST", not a fall-back: the main window's tests.)
    edit_saved_set([](Settings& s) {
        // Option05 has members 0 to 3 and Option4 has 0 to 4, so "9" names none in either. The
        // defaults differ: Option05 falls back to 0, Option4 to 2. The corrected Option05 is
        // already in the work copy once the load has finished.
        s.Option05 = "9";
        s.Option4 = "9";
    });
    Wavecart* w = load();
    EXPECT_TRUE(w->Option05(0)->isChecked());
    EXPECT_EQ(fore(w->Option05(0)), kBlue);
    EXPECT_EQ(st.settings.Option05, "0");
    EXPECT_TRUE(w->Option4(2)->isChecked());
    EXPECT_EQ(st.settings.Option4, "2");
    EXPECT_EQ(stored(work_copy(), &Settings::Option05), "0");

    // A value that names a member is taken.
    edit_saved_set([](Settings& s) {
        s.Option2 = "1";
        s.Option05 = "2";
    });
    // A second state and set of forms are needed, as st and forms already hold the window loaded
    // from the earlier values. The pair is chosen to agree: conversion 2 is one that Option2(1)
    // leaves enabled.
    AppState s2(ui);
    prepare(s2);
    ini::ini_read_new(s2);
    Forms f(s2);
    auto* w2 = f.get<Wavecart>();
    EXPECT_TRUE(w2->Option2(1)->isChecked());
    EXPECT_TRUE(w2->Option05(2)->isChecked());
}

}  // namespace
}  // namespace wavecart

namespace wavecart {
namespace {

using namespace test;

// The page is stored as a number and 7 is beyond the tabs, so the load must correct the setting
// itself, not just the tab shown: setting 0, Check7 ticked and tab 0 have to agree.
TEST_F(OptionsWindow, AStoredStartUpPageThatSSTab1LacksFallsBackToTheFirst) {
    edit_saved_set([](Settings& s) { s.disp_top_SSTab = 7; });
    Wavecart* w = load();
    EXPECT_EQ(st.settings.disp_top_SSTab, 0);
    EXPECT_EQ(value(w->Check7), 1);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
}

}  // namespace
}  // namespace wavecart
