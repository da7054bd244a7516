// The MNG tab's manager look-up on the QSL-route search page: the call box Text2 (Enter
// looks the call up), the Submit button, the result labels and the block of the manager
// look-up result file. The page is fetched while the window keeps answering (the fetch
// pumps the Ui's events); a failed fetch shows that the look-up failed, never "no manager".
#include "ui/mainwindow/wavecart.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/web/mng_lookup.h"
#include "ui/mainwindow/wavecart_open.h"
#include "ui/mng_status.h"
#include "ui/qt_ui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <filesystem>

namespace wavecart {

namespace {

using opening::kGreen;
using opening::kLightBlue;

QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }
std::string cp(const QString& text) { return utf8_to_cp932(u8(text)); }
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The status label after a look-up; true when the page named a manager.
bool show_route_status(Wavecart& w, const RouteLookup& r) {
    const bool found = !r.failed && !Trim(r.manager).empty();
    show_mng_status(w.Label45, r.failed ? MngStatus::Failed : found ? MngStatus::Found : MngStatus::None, r.reason);
    return found;
}

// The block of the result file for the look-up of `call` whose MNG line says `manager`,
// with the master's manager `file_text` and the set manager `set` (all CP932); date, source
// and rule are the tab's labels.
std::string result_block(const Wavecart& w, const std::string& call, const std::string& manager,
                         const std::string& file_text, const std::string& set) {
    MngResultBlock b;
    b.call = call;
    b.manager = manager;
    b.date = cp(w.Label31->text());
    b.source = cp(w.Label32->text());
    b.mng_file_text = file_text;
    b.rule = cp(w.Label29->text());
    b.mng_set = set;
    return mng_result_block(b);
}

}  // namespace

// The tab's start-up: the interval box's items and value, and the page path. No web browser
// object is made: the look-ups read their own page file, and Text1 is an ordinary text box
// that shows the call looked up last.
void Wavecart::Form_Load_GetMng() {
    guarded(st(), "Private sub Form_Load_GetMng()", [&] {
        Settings& set = st().settings;
        {
            // Filling the list selects its first item; that is no choice of the user's.
            const QSignalBlocker quiet(Combo1);
            Combo1->clear();
            for (int i = 1; i <= 10; ++i) Combo1->addItem(QString::number(i));
        }
        if (set.GetMng_Interval.empty()) set.GetMng_Interval = "2";
        set_text(Combo1, q(set.GetMng_Interval));
        mng_page_path = st().drive_path / "Callbook_page.htm";
    });
}

// Text1 only shows the call of the last look-up; nothing mirrors it any more, so its
// change has nothing to do.
void Wavecart::Text1_Change() {}

// The call box holds its text trimmed and in upper case, with the caret at its end.
void Wavecart::Text2_Change() {
    guarded_untraced(st(), [&] {
        const QString now = Text2->text();
        const QString want = q(upper_cp932(Trim(cp(now))));
        // Runs this handler once more, which then finds nothing to change.
        if (want != now) set_text(Text2, want);
        Text2->setCursorPosition(static_cast<int>(Text2->text().size()));
    });
}

// Enter (13) in the call box looks the call up; the key goes on unchanged.
void Wavecart::Text2_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) guarded_untraced(st(), [&] { get_mng_web(); });
}

void Wavecart::get_mng_web() {
    const LookupGuard guard(mng_lookup_busy_);
    if (guard.busy()) return;
    AppState& s = st();
    const std::string call = upper_cp932(cp(Text2->text()));
    set_text(Text1, q(call));

    // The page file of the previous look-up goes; from now on the page is "DX_call.htm".
    std::error_code ec;
    if (!mng_page_path.empty()) std::filesystem::remove(mng_page_path, ec);
    mng_page_path = s.strPath / kRoutePageFile;
    const RouteLookup r = lookup_route_manager(s.settings.qsl_route_url, call, mng_page_path,
                                               [&s] { s.ui.do_events(); }, route_fetch_limits);

    for (QLabel* l : {Label28, Label30, Label31, Label32, Label33, Label34}) l->clear();
    set_fore_qb(Label33, kGreen);
    Label33->setText(q(call));
    Label28->setText(u("Mngテキスト ： ") + q(mng_file_text));
    if (show_route_status(*this, r)) {
        mng_web = r.manager;
        Label34->setText(q(r.manager));
    }
    set_fore_qb(Label30, kLightBlue);
    Label30->setText(u("Set MNG : ") + q(mng_set));
    repaint();

    mng_last_block = result_block(*this, cp(Label33->text()),
                                  r.failed ? failed_manager_text(r.reason) : cp(Label34->text()), mng_file_text,
                                  mng_set);
    mng_last_failed = r.failed;
}

// The shorter look-up: only the manager and the status are shown, nothing is logged.
void Wavecart::cmdSubmit_Click() {
    guarded(st(), "Private sub cmdSubmit_Click()", [&] {
        const LookupGuard guard(mng_lookup_busy_);
        if (guard.busy()) return;
        AppState& s = st();
        mng_page_path = s.strPath / kRoutePageFile;
        const RouteLookup r = lookup_route_manager(s.settings.qsl_route_url, cp(Text2->text()), mng_page_path,
                                                   [&s] { s.ui.do_events(); }, route_fetch_limits);
        if (show_route_status(*this, r)) {
            mng_web = r.manager;
            Label34->setText(q(r.manager));
        }
    });
}

MngWebAnswer Wavecart::convert_mng_lookup(const std::string& call, const std::string& file_text) {
    mng_web.clear();
    mng_set.clear();
    mng_file_text = file_text;
    mng_last_block.clear();
    mng_last_failed = true;  // stays so only when no look-up ran
    set_text(Text2, q(std::string(Trim(call))));
    get_mng_web();
    MngWebAnswer a;
    a.manager = mng_web;
    a.failed = mng_last_failed;
    a.result_block = mng_last_block;
    return a;
}

void Wavecart::convert_mng_unavailable() {
    mng_web.clear();
    mng_set.clear();
    mng_file_text.clear();
    for (QLabel* l : {Label28, Label30, Label31, Label32, Label33, Label34}) l->clear();
    show_mng_status(Label45, MngStatus::Failed, kRouteAddressMissing);
}

MngWebAnswer Wavecart::convert_mng_not_looked_up(const std::string& call, const std::string& file_text) const {
    // The block a look-up of this contact would have written (its call as the call box
    // holds it), the manager line telling why there is none; nothing is set.
    MngWebAnswer a;
    a.failed = true;
    a.result_block =
        result_block(*this, upper_cp932(Trim(call)), failed_manager_text(kRouteAddressMissing), file_text, "");
    return a;
}

}  // namespace wavecart
