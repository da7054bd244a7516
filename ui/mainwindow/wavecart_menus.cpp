// The menus that open the other windows, the help file, the homepage and the read-me text.
#include "ui/mainwindow/wavecart_menus.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/settings/ini.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/frm_disp.h"
#include "ui/dialogs/frm_download.h"
#include "ui/dialogs/frm_get_mng.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>

namespace wavecart {

std::function<bool(const QUrl&)>& desktop_opener() {
    static std::function<bool(const QUrl&)> open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return open;
}

QUrl homepage_url(const std::string& setting) {
    const QUrl url(qs(cp932_to_utf8(std::string(Trim(setting)))), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    if (url.scheme() != "http" && url.scheme() != "https") return {};
    return url;
}

// The manager retrieval window, shown beside the main window; a second click shows the
// same window again.
void Wavecart::mnuGet_MNG_Click() {
    guarded_untraced(st(), [&] {
        frmGet_MNG* w = forms().get<frmGet_MNG>();
        w->show();
        w->raise();
    });
}

// The settings window; the main window hides until it closes.
void Wavecart::mnuConfig_Click() {
    guarded(st(), "Private sub mnuConfig_Click()", [&] {
        ini::ini_write(st());
        lblShori->clear();
        st().main.disp_return_flag = 0;
        hide();
        forms().get<frmConfig>()->show();
    });
}

// The download window; closing it comes back to the main window.
void Wavecart::mnuDownload_Click() {
    guarded(st(), "Private sub mnuDownload_Click()", [&] {
        lblShori->clear();
        st().main.dl_from_menu = "Wavecart";
        forms().get<frmDownLoad>()->show();
    });
}

// The program's help file, in the desktop's viewer for it.
void Wavecart::mnuWavecart_hlp_Click() {
    guarded(st(), "Private sub mnuWavecart_hlp_Click()", [&] {
        lblShori->clear();
        const fs::path help = find_nocase(st().strPath, "Wavecart.HLP").value_or(st().strPath / "Wavecart.HLP");
        if (!gfFileExists(help)) {
            st().ui.msgbox("[\u3000Wavecart．HLP  ]  がありません。\r\n" + dir_text(st().strPath) +
                               "\u3000に ｃｏｐｙ して下さい。\r\n\r\n",
                           vbOKOnly, vbCritical, "\u3000\u3000エラー\u3000：\u3000必要ファイルがありません。");
            return;
        }
        desktop_opener()(QUrl::fromLocalFile(qs(path_text(help))));
    });
}

// The homepage of the settings in the web browser; nothing when none is set. A failure to
// start the browser is not reported.
void Wavecart::mnuHomepage_Click() {
    const QUrl url = homepage_url(st().settings.homepage_url);
    if (url.isEmpty()) return;
    desktop_opener()(url);
}

// The read-me text in the viewer, over the main window, which stays.
void Wavecart::mnuDisp_Pelk_Click() {
    guarded(st(), "Private sub mnuDisp_Pelk_Click()", [&] {
        AppState& s = st();
        lblShori->clear();
        ini::ini_write(s);
        s.main.disp_name = s.strPath / "Readme.txt";
        if (gfFileExists(s.main.disp_name)) {
            show_frmDisp(forms(), this);
            return;
        }
        s.ui.msgbox("[\u3000Ｒｅａｄｍｅ．ｔｘｔ  ]  がありません。\r\n" + dir_text(s.strPath) +
                        "\u3000に ｃｏｐｙ して下さい。\r\n\r\n",
                    vbOKOnly, vbCritical, "\u3000\u3000エラー\u3000：\u3000必要ファイルがありません。");
    });
}

}  // namespace wavecart
