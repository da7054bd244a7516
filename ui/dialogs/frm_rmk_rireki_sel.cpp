/*
 * Shows the saved remarks layouts and applies or deletes one of them. Form_Load reads the history
 * file into records_, and the lists mirror that table row for row, so a row number serves for
 * both. A selection in one list goes through List_Click, which moves the other two and has
 * Sel_Disp show the fields. Deleting changes only the table and the lists; the file is rewritten
 * by save_rireki, which both OK and Back call before closing. The selecting_ flag marks the
 * program's own list changes, so that they are not taken for clicks.
 */
#include "ui/dialogs/frm_rmk_rireki_sel.h"

#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/frame/text_lines.h"
#include "ui/controls.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"
#include "ui/window_pos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace wavecart {

namespace {

QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }
QString u(const char* s) { return QString::fromUtf8(s); }

// At 96 DPI the limits of 12000 by 4725 twips come to 800 by 315 pixels.
int px(const QWidget& w, int twips) { return twips * (w.logicalDpiX() > 0 ? w.logicalDpiX() : 96) / 1440; }

// Fields first..first+11, each padded with blanks and cut to six characters.
QString row_text(const HistoryRecord& r, int first) {
    QString out;
    // "AB" becomes "AB" and four blanks, and a longer field loses its end, so a row is 72
    // characters and its columns start at the same character position. Callers pass 1 or 13, so
    // the last field read is 24.
    for (int i = 0; i < 12; ++i) out += (q(r.fields[first + i]) + QString(6, ' ')).left(6);
    return out;
}

QPushButton* command(QWidget* parent, const char* name, const char* text, const char* tip) {
    auto* b = new QPushButton(u(text), parent);
    b->setObjectName(name);
    b->setToolTip(u(tip));
    return b;
}

QLabel* label(QWidget* parent, const char* name, const char* text = "") {
    auto* l = new QLabel(u(text), parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

frmRmk_Rireki_sel::frmRmk_Rireki_sel(Forms& forms) : Form(forms, "frmRmk_Rireki_sel") {
    // The title names the file the window reads and rewrites.
    setWindowTitle(u("　配 置 　Ｒｍｋｓ　の 選 択 指 定　　　　（ ") + u(kHistoryFile) + u(" ）"));
    auto* central = new QWidget(this);
    auto* main = new QVBoxLayout(central);
    const QFont fixed(u("ＭＳ ゴシック"), 9);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(label(central, "Label1", "保   存   名"));
    List1 = new QListWidget(central);
    List1->setObjectName("List1");
    left->addWidget(List1);
    lblHozon_Rmks = label(central, "lblHozon_Rmks");
    left->addWidget(lblHozon_Rmks);
    top->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(label(central, "Label2", "Ｒ ｅ ｍ ａ ｒ ｋ ｓ"));
    List2 = new QListWidget(central);
    List2->setObjectName("List2");
    List3 = new QListWidget(central);
    List3->setObjectName("List3");
    right->addWidget(List2);
    right->addWidget(List3);
    top->addLayout(right, 3);
    for (auto* l : {List1, List2, List3}) l->setFont(fixed);
    main->addLayout(top);

    auto* fields = new QGridLayout;
    // One grid row per array: items of row 1, items of row 2, widths of row 1, widths of row 2.
    // Sel_Disp fills them in that sense, so an item stands two grid rows above its width.
    std::array<QLabel*, 12>* arrays[4] = {&Label5, &Label6, &Label7, &Label8};
    const char* names[4] = {"Label5", "Label6", "Label7", "Label8"};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 12; ++i) {
            auto* l = new QLabel(central);
            l->setObjectName(member_name(names[k], i));
            l->setFrameShape(QFrame::Box);
            (*arrays[k])[i] = l;
            fields->addWidget(l, k, i);
        }
    }
    main->addLayout(fields);
    main->addWidget(label(central, "Label3", "リスト項目は全てを削除しないで下さい。"));
    main->addWidget(label(central, "Label4", "リストから項目を選択して下さい。"));

    auto* buttons = new QHBoxLayout;
    cmdCan = command(central, "cmdCan", "取消", "選択を取りやめます。");
    cmdDel = command(central, "cmdDel", "削除", "指定した履歴を削除します。");
    cmdOK = command(central, "cmdOK", "Ｏ Ｋ", "現在選択・指定された履歴をメイン画面にセットします。");
    cmdBack = command(central, "cmdBack", "戻る", "メイン画面に戻ります。");
    for (auto* b : {cmdCan, cmdDel, cmdOK, cmdBack}) buttons->addWidget(b);
    main->addLayout(buttons);
    setCentralWidget(central);
    // The design size, which the first showing keeps unless the controls need more.
    resize(px(*this, kMaxWidth), px(*this, kMaxHeight));

    // One handler serves the three lists, since a row number means the same record in each.
    // Without the selecting_ test, List_Click would call itself again through its own
    // setCurrentRow.
    for (auto* l : {List1, List2, List3})
        connect(l, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!selecting_ && row >= 0) List_Click(row);
        });
    on_click(cmdOK, [this] { cmdOK_Click(); });
    on_click(cmdDel, [this] { cmdDel_Click(); });
    on_click(cmdCan, [this] { cmdCan_Click(); });
    on_click(cmdBack, [this] { cmdBack_Click(); });
}

void frmRmk_Rireki_sel::Form_Load() {
    guarded(st(), "Public Sub Form_Load()", [&] {
        AppState& s = st();
        ini::LoadPos_frmRmk_Rireki_sel(s, *this);
        setMaximumSize(px(*this, kMaxWidth), px(*this, kMaxHeight));
        const fs::path path = s.data_path / kHistoryFile;
        HistoryRead h;
        try {
            // Throwing here sends a missing file the same way as one that cannot be read: the
            // message, then forced_end.
            if (!gfFileExists(path)) throw std::runtime_error("missing");
            h = read_layout_history(path);
        } catch (const std::exception&) {
            s.ui.msgbox("Wavecart_Ｒｉｒｅｋｉ．ｃｆｇ が不良です。\r\n\r\nサンプルのWavecart_Ｒｉｒｅｋｉ．ｃｆｇと"
                        "\r\n\r\n入れ替えてから再起動してください。",
                        vbOKOnly, vbNoIcon, kProgramTitle);
            forced_end(s, 1);
        }
        // A record with fewer than 49 fields is left out; the rest of the file stays usable.
        for (long n : h.bad_lines)
            s.trace.line(std::string(kHistoryFile) + " の " + std::to_string(n) + " 行目は項目が足りないため読み飛ばします");
        records_ = std::move(h.records);
        // save_rireki skips this many record lines to find those appended later. It counts lines
        // in the file, not entries in the table, so a deletion must leave it alone.
        read_record_lines_ = h.record_lines;
        selecting_ = true;
        for (const auto& r : records_) {
            List1->addItem(q(r.fields[0]));
            List2->addItem(row_text(r, 1));
            List3->addItem(row_text(r, 13));
        }
        selecting_ = false;
        // Makes the first record current and shows its fields; the name label is blanked again
        // just after.
        if (!records_.empty()) List_Click(0);
        lblHozon_Rmks->clear();
    });
}

void frmRmk_Rireki_sel::save_position() { ini::SavePos_frmRmk_Rireki_sel(st(), *this); }

void frmRmk_Rireki_sel::List_Click(int row) {
    guarded(st(), "Private sub List1_Click()", [&] {
        // The row is checked against the table as well as for -1, since it is used as an index
        // into records_ below.
        if (row < 0 || row >= static_cast<int>(records_.size())) return;
        selecting_ = true;
        for (auto* l : {List1, List2, List3}) l->setCurrentRow(row);
        selecting_ = false;
        lblHozon_Rmks->setText(q(records_[row].fields[0]));
        for (auto* b : {cmdOK, cmdDel, cmdCan}) b->setEnabled(true);
        Sel_Disp();
    });
}

void frmRmk_Rireki_sel::Sel_Disp() {
    guarded(st(), "Private sub Sel_Disp()", [&] {
        set_fore_qb(lblHozon_Rmks, 9);
        const int row = List1->currentRow();
        if (row < 0 || row >= static_cast<int>(records_.size())) return;
        const HistoryRecord& r = records_[row];
        // Field 0 is the name, then come four blocks of twelve, 49 fields in all. For i = 2 the
        // items are fields 3 and 15 and their widths fields 27 and 39. The item labels must be set
        // first, because a width is shown only where its item label is not blank.
        for (int i = 0; i < 12; ++i) {
            Label5[i]->setText(q(r.fields[1 + i]));
            Label6[i]->setText(q(r.fields[13 + i]));
            Label7[i]->setText(Label5[i]->text().trimmed().isEmpty() ? QString() : q(r.fields[25 + i]));
            Label8[i]->setText(Label6[i]->text().trimmed().isEmpty() ? QString() : q(r.fields[37 + i]));
        }
    });
}

void frmRmk_Rireki_sel::clear_shown() {
    lblHozon_Rmks->clear();
    for (auto* a : {&Label5, &Label6, &Label7, &Label8})
        for (QLabel* l : *a) l->clear();
}

void frmRmk_Rireki_sel::cmdOK_Click() {
    guarded(st(), "Public Sub cmdOK_Click()", [&] {
        const int row = List1->currentRow();
        if (row < 0 || row >= static_cast<int>(records_.size())) return;
        AppState& s = st();
        // The record is turned back into the four settings strings and changes the settings in
        // memory only; the main window is then told to lay out its rows from them.
        const RmksStoredLists l = history_lists(records_[row]);
        s.settings.Rmks1_cfg = l.Rmks1_cfg;
        s.settings.Rmks2_cfg = l.Rmks2_cfg;
        s.settings.Rmks1_cfg_len = l.Rmks1_cfg_len;
        s.settings.Rmks2_cfg_len = l.Rmks2_cfg_len;
        forms().get<Wavecart>()->Disp_Rmks_cfg_bas();
        save_rireki();
        unload();
    });
}

void frmRmk_Rireki_sel::cmdDel_Click() {
    guarded(st(), "Private sub cmdDel_Click()", [&] {
        const int row = List1->currentRow();
        if (row < 0 || row >= static_cast<int>(records_.size())) return;
        // takeItem moves the current row and would set off List_Click while the lists and records_
        // differ in length. It also hands over ownership of the item, hence the delete.
        selecting_ = true;
        for (auto* l : {List1, List2, List3}) delete l->takeItem(row);
        selecting_ = false;
        // The table must shrink before List_Click(0), which reads it. With records A, B, C and row
        // 1 deleted, both sides hold A, C and row 0 becomes current. If nothing is left, no row is
        // selected and later OK or delete clicks return early.
        records_.erase(records_.begin() + row);
        if (!records_.empty()) List_Click(0);
        clear_shown();
    });
}

void frmRmk_Rireki_sel::cmdCan_Click() {
    guarded(st(), "Private sub cmdCan_Click()", [&] { clear_shown(); });
}

void frmRmk_Rireki_sel::cmdBack_Click() {
    guarded(st(), "Private sub cmdBack_Click()", [&] {
        // A failed removal is ignored. The history is still rewritten on this way out, so
        // deletions last even without OK.
        std::error_code ec;
        fs::remove(st().data_path / "Wavecart.001", ec);
        save_rireki();
        unload();
    });
}

// Rewrites the file from the record table; records the width window appended while this
// window was open are read again and kept at the end.
void frmRmk_Rireki_sel::save_rireki() {
    guarded(st(), "Public Sub save_rireki()", [&] {
        const fs::path path = st().data_path / kHistoryFile;
        std::vector<HistoryRecord> out = records_;
        if (gfFileExists(path)) {
            const std::vector<std::string> lines = read_lines(path);
            for (size_t n = 1 + static_cast<size_t>(read_record_lines_); n < lines.size(); ++n)
                if (auto r = parse_history_record(lines[n])) out.push_back(std::move(*r));
        }
        write_layout_history(path, out);
        // Done after the write, so a write that throws leaves the table and the count as they
        // were. The new count keeps a second call from adding the appended records twice. records_
        // may now be longer than the lists, which is why both callers unload next.
        records_ = std::move(out);
        read_record_lines_ = static_cast<long>(records_.size());
    });
}

}  // namespace wavecart
