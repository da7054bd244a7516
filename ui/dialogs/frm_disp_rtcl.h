// The text file viewers: one line of a Shift-JIS file per list row, filled through ListBoxHS
// so that long lines scroll sideways. ConverterViewer is their shared base. The converter
// viewers of the RTCL version 4 converter window: frmDisp3 shows the zLog TXT file made last,
// frmDisp4 the zLog ALL file; closing one shows the converter window again. The main window's viewer frmDisp lives in ui/dialogs/frm_disp.h. Each viewer
// reads its file once, when it loads; a file that is missing or unreadable gives an empty list.
#pragma once
#include "ui/dialogs/list_box_hs.h"
#include "ui/form.h"

#include <filesystem>

class QListWidget;
class QPushButton;
class QResizeEvent;

namespace wavecart {

class ConverterViewer : public Form {
    Q_OBJECT
public:
    QListWidget* List1;
    QPushButton* cmdOK;  // "戻　る"

    void cmdOK_Click();
    // Keeps the window within its size limits and places the button under the list.
    void Form_Resize();

    // The converter viewers' size limits and the button's measures, in twips.
    static constexpr int kMaxWidth = 13000;
    static constexpr int kMaxHeight = 8145;
    static constexpr int kButtonWidth = 1095;
    static constexpr int kButtonHeight = 375;

protected:
    // `button` is the caption of cmdOK; the window's size is capped at max_width x max_height twips.
    ConverterViewer(Forms& forms, const char* name, const char* caption_head, const char* button = "戻　る",
                    int max_width = kMaxWidth, int max_height = kMaxHeight);

    // The file this viewer shows and the restore of its position.
    virtual std::filesystem::path file_shown() const = 0;
    virtual void load_position() = 0;
    // The window caption while it shows `file`.
    virtual QString caption_for(const std::filesystem::path& file) const;
    // Runs first in the load, before the position restore.
    virtual void loading() {}
    // The load's trace line.
    virtual const char* load_trace() const { return "Private Sub Form_Load()"; }

    // Fills the list; kept for the life of the window.
    ListBoxHS list_hs;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const char* caption_head_;
    int max_width_;
    int max_height_;
    bool resizing_ = false;
};

// The zLog TXT file ("_log2z.txt").
class frmDisp3 : public ConverterViewer {
    Q_OBJECT
public:
    explicit frmDisp3(Forms& forms);

protected:
    std::filesystem::path file_shown() const override;
    void load_position() override;
    void save_position() override;
};

// The zLog ALL file ("_log2z.all").
class frmDisp4 : public ConverterViewer {
    Q_OBJECT
public:
    explicit frmDisp4(Forms& forms);

protected:
    std::filesystem::path file_shown() const override;
    void load_position() override;
    void save_position() override;
};

}  // namespace wavecart
