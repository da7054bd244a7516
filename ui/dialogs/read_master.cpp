/*
 * Builds the frameless splash, one centred label with the program version; resizing here, before
 * load(), makes 320 by 120 pixels its design size, grown only where needed.
 */
#include "ui/dialogs/read_master.h"

#include "core/settings/settings.h"

#include <QLabel>

namespace wavecart {

read_master::read_master(Forms& forms) : Form(forms, "read_master") {
    setWindowTitle(QStringLiteral("Wavecart"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto* label = new QLabel(QStringLiteral("Wavecart  ver %1").arg(QString::fromLatin1(kProgramVersion)), this);
    label->setObjectName("Label1");
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(320, 120);
}

}  // namespace wavecart
