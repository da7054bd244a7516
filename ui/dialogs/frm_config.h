// The settings window: where the outside data lie (ten folders and files, checked while they
// are typed or picked), the two QSL route marks, the internet option and the column-55 option
// of the entity master. Save writes Wavecart_cfg.ini; OK goes back to the main window and
// runs the start-up checks again.
#pragma once
#include "ui/form.h"

#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wavecart {

class frmConfig : public Form {
    Q_OBJECT
public:
    explicit frmConfig(Forms& forms);

    // The ten path fields, in the order of their checks.
    enum Field : int {
        kZlogDat = 0,   // folder of CTY.DAT and the state lists
        kProvMasDat,    // folder of the per-contest data files
        kNameMas,       // folder of the name master, or not used
        kQthMas,        // folder of the QTH master, or not used
        kMngFull,       // the manager list
        kHamlogHdb,     // logbook database in daily use
        kHamlogHdb2,    // logbook database for printing
        kZloDir,        // folder of zLog binary logs
        kAllDir,        // folder of zLog text logs
        kLogDir,        // folder of RTCL logs, or not used
        kFieldCount
    };

    QLineEdit* txtZlog_dat;
    QLineEdit* txtProv_mas_dat;
    QLineEdit* txtName_mas;
    QLineEdit* txtQth_mas;
    QLineEdit* txtMng_z_full_txt;
    QLineEdit* txtHamlog_hdb;
    QLineEdit* txtHamlog_hdb_2;
    QLineEdit* txtZloDir;
    QLineEdit* txtAllDir;
    QLineEdit* txtLogDir;
    QLabel* lblZlog_dat;
    QLabel* lblProv_mas_dat;
    QLabel* lblName_mas;
    QLabel* lblQth_mas;
    QLabel* lblMng_z_full_txt;
    QLabel* lblHamlog_hdb;
    QLabel* lblHamlog_hdb_2;
    QLabel* lblZloDir;
    QLabel* lblAllDir;
    QLabel* lblLogDir;
    QPushButton* cmdZlog_dat;
    QPushButton* cmdProv_mas_dat;
    QPushButton* cmdName_mas;
    QPushButton* cmdQth_mas;
    QPushButton* cmdMng_z_full_txt;
    QPushButton* cmdHamlog_hdb;
    QPushButton* cmdHamlog_hdb_2;
    QPushButton* cmdGetZloDir;
    QPushButton* cmdGetAllDir;
    QPushButton* cmdGetLogDir;
    QCheckBox* chkNo_name;
    QCheckBox* chkNo_qth;
    QCheckBox* chkNo_rtcl;

    QLineEdit* Text1;  // replacement of the route mark N
    QLineEdit* Text2;  // route mark for entities without a bureau
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QCheckBox* Chk_inet;
    QCheckBox* Check1;

    QLabel* lblMsg;
    QLabel* lblMsg2;
    QLabel* lblMsg1;
    QPushButton* cmdSave;
    QPushButton* cmdOK;
    QPushButton* cmdEnd;

    // 1 for each field that fails its check, and their sum.
    std::array<int, kFieldCount> sp_flag{};
    int sp_flag_total = 0;
    // What a path box held when its not-used box was ticked: name, QTH, RTCL.
    std::array<std::string, 3> no_use_saved_text;

    // The widgets of field `f`.
    QLineEdit* box(int f) const;
    QLabel* caption(int f) const;
    QPushButton* picker(int f) const;

    // ---- handlers ----
    void path_Change(int f);    // a path box changed: its check, then sp_flag_Chk
    void picker_Click(int f);   // a picker: the open-file dialog, the folder or file taken
    void chkNo_Click(int f);    // a not-used box of the name, QTH or RTCL field
    void Check1_Click();
    void Chk_inet_Click();
    void Text1_Change();
    void Text2_Change();
    void cmdSave_Click();
    void cmdOK_Click();
    void cmdEnd_Click();

    // ---- procedures ----
    void set_read_cfg1();
    void set_read_cfg2();
    void sp_flag_Chk();
    void all_flag_chk();
    void field_Chk(int f);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void save_position() override;

private:
    QCheckBox* not_used_box(int f) const;
    int not_used_slot(int f) const;
};

}  // namespace wavecart
