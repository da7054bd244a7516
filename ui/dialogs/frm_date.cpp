/*
 * Lets a start and an end date be picked from six descending lists and keeps them in the settings
 * as two yyyymmdd texts. The window works on six text parts: loading cuts the stored dates into
 * them, Set_len moves the list rows to match, and a row change goes back through List_Click into
 * its part. cmdOK_Click joins the parts and stores the period, while the today option is stored as
 * soon as its box is clicked. Lists and parts are paired by a number from 1 to 6, start before
 * end.
 */
#include "ui/dialogs/frm_date.h"

#include "core/frame/bytes.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/numbers.h"
#include "ui/controls.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"
#include "ui/size_cap.h"
#include "ui/window_pos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace wavecart {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// At 96 dpi a pixel is 15 twips, so the cap is 320 by 206 pixels, the size the constructor opens
// the window at.
constexpr int kMaxWidthTwips = 4800;
constexpr int kMaxHeightTwips = 3090;
// Last row of both year lists; an earlier stored year gets no selection, but its text stays in the
// part.
constexpr int kFirstListedYear = 1930;

// yyyy, mm and dd of a date text: characters 1-4, 5-6 and the last two.
void cut_date(const std::string& date, std::string& yyyy, std::string& mm, std::string& dd) {
    yyyy = MidB_ansi(date, 1, 4);
    mm = MidB_ansi(date, 5, 2);
    // The day is counted from the end, and a text shorter than two characters is taken whole.
    dd = date.size() >= 2 ? date.substr(date.size() - 2) : date;
}

// "2024/03/05" and "2024-03-05" both become "20240305", the form cut_date expects.
std::string without_separators(std::string s) {
    std::erase(s, '/');
    std::erase(s, '-');
    return s;
}

// The lists hold "3", the stored dates need "03"; an empty text stays empty.
std::string two_digits(const std::string& s) { return s.size() == 1 ? "0" + s : s; }

// The whole number of a text of digits, -1 for anything else.
long long number_of(const std::string& s) {
    // Twelve digits fit a long long with room to spare, so the sum below cannot overflow.
    if (s.empty() || s.size() > 12) return -1;
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::string period_text(const std::string& s, const std::string& e) {
    auto y = [](const std::string& d) { return MidB_ansi(d, 1, 4); };
    auto m = [](const std::string& d) { return MidB_ansi(d, 5, 2); };
    auto dd = [](const std::string& d) { return d.size() >= 2 ? d.substr(d.size() - 2) : d; };
    return SJ("参照抽出期間 ") + y(s) + SJ(" 年 ") + m(s) + SJ(" 月 ") + dd(s) + SJ(" 日　～  ") + y(e) + SJ(" 年 ") +
           m(e) + SJ(" 月 ") + dd(e) + SJ(" 日");
}

frmDate::frmDate(Forms& forms) : Form(forms, "frmDate") {
    setWindowTitle(u("  No QSL とする期間の設定"));
    auto* central = new QWidget;
    auto make_list = [&](const char* name) {
        auto* l = new QListWidget(central);
        l->setObjectName(name);
        l->setMinimumHeight(60);
        return l;
    };
    auto make_label = [&](const char* name, const char* caption) {
        auto* l = new QLabel(u(caption), central);
        l->setObjectName(name);
        return l;
    };
    List1 = make_list("List1");
    List2 = make_list("List2");
    List3 = make_list("List3");
    List4 = make_list("List4");
    List5 = make_list("List5");
    List6 = make_list("List6");
    Label1 = make_label("Label1", "　抽 出 開 始 ");
    Label2 = make_label("Label2", "　抽 出 終 了 ");
    Label6 = make_label("Label6", "変更したら必ず確定するために青地に白抜きにすること");
    Label7 = make_label("Label7", "");
    Check1 = new QCheckBox(u("終了日はｼｽﾃﾑ日付"), central);
    Check1->setObjectName("Check1");
    cmdGet_date = new QPushButton(u("システム日付取得"), central);
    cmdGet_date->setObjectName("cmdGet_date");
    cmdOK = new QPushButton(u("Ｏ Ｋ"), central);
    cmdOK->setObjectName("cmdOK");

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 1, 0);
    QListWidget* lists[6] = {List1, List2, List3, List4, List5, List6};
    const char* units[3] = {"年", "月", "日"};
    const char* unit_names[3] = {"Label3", "Label4", "Label5"};
    for (int i = 0; i < 6; ++i) {
        // Start lists go to row 0 and end lists to row 1, in columns 1, 3 and 5 with the units
        // between: i = 4, the end month, lands in row 1, column 3, its unit in column 4.
        grid->addWidget(lists[i], i / 3, 1 + (i % 3) * 2);
        QLabel* unit = new QLabel(u(units[i % 3]), central);
        unit->setObjectName(QString::fromUtf8(unit_names[i % 3]) + (i < 3 ? "" : "_end"));
        grid->addWidget(unit, i / 3, 2 + (i % 3) * 2);
    }
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(grid);
    layout->addWidget(Label6);
    layout->addWidget(Check1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdGet_date);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);
    layout->addWidget(Label7);
    setCentralWidget(central);
    resize(320, 206);
    cap_size_twips(*this, kMaxWidthTwips, kMaxHeightTwips);

    for (int i = 1; i <= 6; ++i)
        connect(list(i), &QListWidget::currentRowChanged, this, [this, i](int row) {
            // Clearing a list or its selection reports row -1, which must not reach the part.
            if (row >= 0) List_Click(i);
        });
    on_click(Check1, [this] { Check1_Click(); });
    connect(cmdGet_date, &QPushButton::clicked, this, [this] { cmdGet_Date_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// i runs from 1 to 6 and is not checked; the order must stay the same as in part().
QListWidget* frmDate::list(int i) const {
    QListWidget* lists[6] = {List1, List2, List3, List4, List5, List6};
    return lists[i - 1];
}

std::string& frmDate::part(int i) {
    std::string* parts[6] = {&start_yyyy, &start_mm, &start_dd, &end_yyyy, &end_mm, &end_dd};
    return *parts[i - 1];
}

// Changes only the parts; the lists follow when the caller runs Set_len.
void frmDate::today_to_end() {
    cut_date(format_yyyymmdd(now()), end_yyyy, end_mm, end_dd);
}

void frmDate::Form_Load() {
    guarded(st(), "Private sub Form_Load()", [&] {
        ini::LoadPos_frmDate(st(), *this);
        Settings& set = st().settings;
        // Set_len counts year rows from this value, so it has to be set before the lists are
        // filled and selected.
        first_year_ = now().year;
        for (QListWidget* l : {List1, List4}) {
            l->clear();
            for (int y = first_year_; y >= kFirstListedYear; --y) l->addItem(QString::number(y));
        }
        for (QListWidget* l : {List2, List5}) {
            l->clear();
            for (int m = 12; m >= 1; --m) l->addItem(QString::number(m));
        }
        for (QListWidget* l : {List3, List6}) {
            l->clear();
            for (int d = 31; d >= 1; --d) l->addItem(QString::number(d));
        }
        // Missing dates are filled in within the settings themselves, so these defaults remain
        // even if the window is closed without OK.
        if (set.Start_date.empty()) set.Start_date = "19600101";
        cut_date(set.Start_date, start_yyyy, start_mm, start_dd);
        if (!set.End_date.empty())
            set.End_date = without_separators(set.End_date);
        else
            set.End_date = format_yyyymmdd(now());
        cut_date(set.End_date, end_yyyy, end_mm, end_dd);
        if (set.use_system_date_flag == 1) {
            // Today replaces the end date only in the parts; the stored End_date changes on OK.
            today_to_end();
            cmdGet_date->setEnabled(false);
            set_value(Check1, 1);
        } else {
            cmdGet_date->setEnabled(true);
            set_value(Check1, 0);
        }
        Set_len();
    });
}

// Selects the row of each part. The lists count down, so the row is the top value less the part:
// month "03" gives 12 - 3 = 9, the tenth row, which reads 3. The lists must be filled first.
void frmDate::Set_len() {
    guarded(st(), "Private sub Set_len()", [&] {
        for (int i = 1; i <= 6; ++i) {
            const long long v = number_of(part(i));
            const long long top = i == 1 || i == 4 ? first_year_ : i == 2 || i == 5 ? 12 : 31;
            const long long index = top - v;
            QListWidget* l = list(i);
            // A value the list does not hold leaves the list without a selection.
            if (v < 0 || index < 0 || index >= l->count()) {
                // The part keeps its old text here, since List_Click is not run for it.
                l->setCurrentRow(-1);
                continue;
            }
            l->setCurrentRow(static_cast<int>(index));
            // Called directly because setCurrentRow sends no signal when the row is already the
            // current one; the part then holds the list's own text, "3" instead of "03".
            List_Click(i);
        }
    });
}

void frmDate::List_Click(int i) {
    guarded(st(), "Private sub List" + std::to_string(i) + "_Click()", [&] {
        if (QListWidgetItem* item = list(i)->currentItem()) part(i) = item->text().toStdString();
    });
}

// Ticking moves the end date to today and disables the button that would do the same once;
// unticking leaves the end date where it is.
void frmDate::Check1_Click() {
    guarded(st(), "Private sub Check1_Click()", [&] {
        if (value(Check1) == 1) {
            today_to_end();
            Set_len();
            cmdGet_date->setEnabled(false);
            st().settings.use_system_date_flag = 1;
        } else {
            cmdGet_date->setEnabled(true);
            st().settings.use_system_date_flag = 0;
        }
    });
}

void frmDate::cmdGet_Date_Click() {
    guarded(st(), "Private sub cmdGet_Date_Click()", [&] {
        today_to_end();
        Set_len();
    });
}

void frmDate::cmdOK_Click() {
    guarded(st(), "Private sub cmdOK_Click()", [&] {
        ini::SavePos_frmDate(st(), *this);
        // Without the padding, 2024, 3 and 15 would join to "2024315", which neither compares nor
        // cuts as yyyymmdd.
        for (std::string* p : {&start_mm, &start_dd, &end_mm, &end_dd}) *p = two_digits(*p);
        const std::string start = start_yyyy + start_mm + start_dd;
        const std::string end = end_yyyy + end_mm + end_dd;
        // An end before the start is refused; the period in force stays until a good one.
        if (number_of(end) < number_of(start)) {
            Label7->setText(u("日付けの設定エラーです。 抽出開始 ＞ 抽出終了"));
            return;
        }
        Settings& set = st().settings;
        set.Start_date = start;
        set.End_date = end;
        // period_text returns CP932, so it is converted before Qt takes it as a caption.
        if (Wavecart* w = forms().find<Wavecart>())
            w->setWindowTitle(qs(cp932_to_utf8("  Wavecart      " + period_text(start, end) + "  ")));
        unload();
    });
}

void frmDate::Form_Unload(int&) {
    if (Wavecart* w = forms().find<Wavecart>()) w->show();
}

}  // namespace wavecart
