/*
 * Turns the outcome of a manager look-up into the label's colour and text; a reason that comes
 * with Found or None is not shown.
 */
#include "ui/mng_status.h"

#include <QLabel>

#include "ui/controls.h"
#include "ui/mainwindow/wavecart_open.h"

namespace wavecart {

void show_mng_status(QLabel* label, MngStatus status, const std::string& reason) {
    switch (status) {
        case MngStatus::Found:
            set_fore_qb(label, opening::kLightBlue);
            label->setText(QString::fromUtf8("取 得 成 功"));
            return;
        case MngStatus::None:
            set_fore_qb(label, opening::kLightRed);
            label->setText(QString::fromUtf8("M N G 無 し"));
            return;
        // Shares its colour with None, so the text alone tells the two apart.
        case MngStatus::Failed:
            set_fore_qb(label, opening::kLightRed);
            label->setText(QString::fromUtf8(("取 得 失 敗 : " + reason).c_str()));
            return;
    }
}

}  // namespace wavecart
