// The text viewer frmDisp: shows the file named by disp_name, one line per row, with a
// horizontal scroll range over the longest line. Its caption names the input and the file
// shown. It reads its file once, when it loads; showing it again only brings it forward.
// Closing it shows the main window again when disp_return_flag is 0.
#pragma once
#include "ui/dialogs/frm_disp_rtcl.h"

namespace wavecart {

class frmDisp : public ConverterViewer {
    Q_OBJECT
public:
    explicit frmDisp(Forms& forms);

    // Size limits, in twips.
    static constexpr int kDispMaxWidth = 11865;
    static constexpr int kDispMaxHeight = 8145;

protected:
    std::filesystem::path file_shown() const override;
    QString caption_for(const std::filesystem::path& file) const override;
    void loading() override;
    const char* load_trace() const override { return "Public Sub Form_Load()"; }
    void load_position() override;
    void save_position() override;
    void Form_Unload(int& Cancel) override;

private:
    std::filesystem::path file_;  // disp_name as it was when the viewer loaded
};

// Shows the viewer on disp_name without waiting; an open viewer is brought forward and keeps
// its file. `owner`, when given, keeps the viewer above that window.
void show_frmDisp(Forms& forms, QWidget* owner = nullptr);

}  // namespace wavecart
