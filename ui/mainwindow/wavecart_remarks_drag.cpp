// The drag-and-drop editor of the remarks layout: palette buttons and row labels start a
// drag that carries where it started, a row label takes the drop; the two row commands
// "整列" and "戻す"; the width display of the hovered row label; the timer's one-off
// No-QSL check two seconds after the load.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/input/exchange_items.h"
#include "core/input/rcvd_analysis.h"
#include "core/options/remarks_layout.h"
#include "core/settings/ini.h"
#include "ui/dialogs/frm_ketasu.h"
#include "ui/dialogs/frm_rmk_rireki_sel.h"
#include "ui/mainwindow/wavecart_open.h"
#include "ui/qt_ui.h"

#include <QByteArray>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

namespace wavecart {

namespace {

const char* const kRmksMime = "application/x-wavecart-rmks-source";

// "row,pos" of the drag's source, or nothing for a foreign drag.
std::optional<std::pair<int, int>> drag_source(const QMimeData* m) {
    if (!m || !m->hasFormat(kRmksMime)) return std::nullopt;
    const QList<QByteArray> parts = m->data(kRmksMime).split(',');
    if (parts.size() != 2) return std::nullopt;
    bool ok1 = false, ok2 = false;
    const int row = parts[0].toInt(&ok1), pos = parts[1].toInt(&ok2);
    if (!ok1 || !ok2 || row < 0 || row > 2) return std::nullopt;
    if (pos < 0 || pos >= (row == 0 ? kRmksItems : kRmksPositions)) return std::nullopt;
    return std::pair{row, pos};
}

// Seconds since 1970 of a "yyyy/mm/dd hh:mm:ss" text, or -1.
long long seconds_of(const std::string& t) {
    int y, mo, d, h, mi, s;
    if (std::sscanf(t.c_str(), "%d/%d/%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return -1;
    return days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400LL + h * 3600LL +
           mi * 60LL + s;
}

long long seconds_of(const DateTime& t) {
    return days_from_civil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400LL +
           t.hour * 3600LL + t.minute * 60LL + t.second;
}

// Palette buttons and row labels: mouse down starts a drag, row labels take drops and
// report hovering.
class RmksEditorFilter : public QObject {
public:
    RmksEditorFilter(Wavecart& w, int row, int pos) : QObject(&w), w_(w), row_(row), pos_(pos) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress: {
                w_.rmks_mouse_down(row_, pos_);
                auto* drag = new QDrag(obj);
                drag->setMimeData(Wavecart::rmks_drag_mime(row_, pos_));
                drag->exec(Qt::CopyAction | Qt::MoveAction);
                return true;  // the drag takes the press and its release
            }
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                if (row_ == 0) break;
                auto* d = static_cast<QDropEvent*>(e);
                if (drag_source(d->mimeData())) {
                    d->acceptProposedAction();
                    return true;
                }
                break;
            }
            case QEvent::Drop: {
                if (row_ == 0) break;
                auto* d = static_cast<QDropEvent*>(e);
                if (w_.rmks_take_drop(row_, pos_, d->mimeData())) {
                    d->acceptProposedAction();
                    return true;
                }
                break;
            }
            case QEvent::Enter:
                if (row_ != 0) w_.rmks_hover(row_, pos_);
                break;
            case QEvent::Leave:
                if (row_ != 0) w_.rmks_hover(0, 0);
                break;
            default:
                break;
        }
        return QObject::eventFilter(obj, e);
    }

private:
    Wavecart& w_;
    int row_, pos_;
};

// The exchange check of the current input, as the drag start and the drop run it.
void exchange_check(Wavecart& w) {
    AppState& s = w.st();
    const std::string& t = s.input.f_type;
    if (t == "zlo")
        opening::apply_labels(w, Check_Use_Item(s));
    else if (t == "all")
        opening::apply_labels(w, check_rcvd_all(s));
    else if (t == "txt")
        opening::apply_labels(w, check_rcvd_txt(s));
}

}  // namespace

QMimeData* Wavecart::rmks_drag_mime(int row, int pos) {
    auto* m = new QMimeData;
    m->setData(kRmksMime, QByteArray::number(row) + ',' + QByteArray::number(pos));
    return m;
}

bool Wavecart::rmks_take_drop(int row, int pos, const QMimeData* data) {
    const auto src = drag_source(data);
    if (!src) return false;
    rmks_drop(row, pos, src->first, src->second);
    return true;
}

void Wavecart::install_rmks_editor() {
    for (int j = 0; j < kRmksItems; ++j) Command1(j)->installEventFilter(new RmksEditorFilter(*this, 0, j));
    for (int i = 0; i < kRmksPositions; ++i) {
        for (int row = 1; row <= 2; ++row) {
            QLabel* l = row == 1 ? lblRmks1(i) : lblRmks2(i);
            l->setAcceptDrops(true);
            l->installEventFilter(new RmksEditorFilter(*this, row, i));
        }
    }
}

void Wavecart::rmks_mouse_down(int row, int pos) {
    if (row == 0) return;  // the palette: the drag itself is all
    guarded(st(), row == 1 ? "Private sub lblRmks1_MouseDown()" : "Private sub lblRmks2_MouseDown()", [&] {
        (void)pos;
        get_item_len();
        Set_Rmks_Len();
        ini::ini_write(st());
        exchange_check(*this);
    });
}

void Wavecart::rmks_drop(int row, int pos, int from_row, int from_pos) {
    guarded(st(), row == 1 ? "Private sub lblRmks1_DragDrop()" : "Private sub lblRmks2_DragDrop()", [&] {
        AppState& s = st();
        RemarksLayout& l = s.rmks;
        const std::string caption = from_row == 0 ? std::string(kRmksItemCaption[from_pos])
                                                  : l.rows[from_row - 1][from_pos];
        std::optional<std::pair<int, int>> from;
        if (from_row != 0) from = std::pair{from_row, from_pos};
        l.drop(row, pos, caption, from);
        Set_Rmks_Len();
        show_rmks_rows();
        lblRmks1_use_name_Check();
        lblRmks2_use_name_Check();
        if (s.input.f_type == "zlo") read_zlo_head();
        get_item_len();
        Set_Rmks_Len();
        ini::ini_write(s);
        exchange_check(*this);
        const std::string state = SJ("州名");
        bool in_row1 = false;
        for (const auto& c : l.rows[0]) in_row1 |= c == state;
        if (lblShori->text() == qs("州名 又は Province のどちらかにして下さい。") && !in_row1) lblShori->clear();
        Check5_Click();
    });
}

void Wavecart::cmdAll_Sort_Click() {
    guarded(st(), "Private sub cmdAll_Sort_Click()", [&] {
        AppState& s = st();
        lblShori->clear();
        RmksStoredLists lists{s.settings.Rmks1_cfg, s.settings.Rmks2_cfg, s.settings.Rmks1_cfg_len,
                              s.settings.Rmks2_cfg_len};
        s.rmks.compact(1, lists);
        s.rmks.compact(2, lists);
        s.settings.Rmks1_cfg = lists.Rmks1_cfg;
        s.settings.Rmks2_cfg = lists.Rmks2_cfg;
        s.settings.Rmks1_cfg_len = lists.Rmks1_cfg_len;
        s.settings.Rmks2_cfg_len = lists.Rmks2_cfg_len;
        show_rmks_rows();
        if (s.input.f_type == "zlo") read_zlo_head();
        Set_Rmks_Len();
    });
}

void Wavecart::cmdAll_ReDo_Click() {
    guarded(st(), "Private sub cmdAll_ReDo_Click()", [&] {
        st().rmks.redo();
        lblShori->clear();
        show_rmks_rows();
        Set_Rmks_Len();
    });
}

// The width of the item on the hovered row label, as the stored width lists give it; an
// empty text when the mouse left the rows (row 0).
void Wavecart::rmks_hover(int row, int pos) {
    if (row == 0) {
        lblLen->clear();
        return;
    }
    const std::string& caption = st().rmks.rows[row - 1][pos];
    lblLen->setText(qs(cp932_to_utf8(get_item_len(caption))));
}

// Runs every 100 ms from the load on: the No-QSL check once, two seconds after the load.
void Wavecart::Timer1_Timer() {
    if (load_time.empty() || ng_checked_load_ == load_time) return;
    const long long loaded = seconds_of(load_time);
    if (loaded < 0 || seconds_of(now()) - loaded < 2) return;
    ng_checked_load_ = load_time;
    cmdNG_();
}

void Wavecart::cmdRireki_Click() {
    guarded(st(), "Private sub cmdRireki_Click()", [&] {
        lblShori->clear();
        ini::ini_write(st());
        forms().get<frmRmk_Rireki_sel>()->show();
    });
}

void Wavecart::cmdKetasu_Click() {
    guarded(st(), "Private sub cmdKetasu_Click()", [&] {
        lblShori->clear();
        forms().get<frmKetasu>()->show();
        Set_Rmks_Len();
    });
}

}  // namespace wavecart
