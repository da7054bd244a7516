// The converter file viewers of the RTCL version 4 converter window: one line of a file per
// list row. frmDisp3 shows the zLog TXT file made last, frmDisp4 the zLog ALL file, frmDisp2
// the chosen input log. Each reads its file once, when it loads; closing one shows the
// converter window again.
#pragma once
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
    // Keeps the window within 13000 x 8145 twips and places the button under the list.
    void Form_Resize();

    // Size limits and the button's measures, in twips.
    static constexpr int kMaxWidth = 13000;
    static constexpr int kMaxHeight = 8145;
    static constexpr int kButtonWidth = 1095;
    static constexpr int kButtonHeight = 375;

protected:
    ConverterViewer(Forms& forms, const char* name, const char* caption_head);

    // The file this viewer shows and the restore of its position.
    virtual std::filesystem::path file_shown() const = 0;
    virtual void load_position() = 0;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const char* caption_head_;
    bool resizing_ = false;
};

// The input log.
class frmDisp2 : public ConverterViewer {
    Q_OBJECT
public:
    explicit frmDisp2(Forms& forms);

protected:
    std::filesystem::path file_shown() const override;
    void load_position() override;
    void save_position() override;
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
