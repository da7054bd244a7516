#include "ui/mainwindow/elided_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace wavecart {

namespace {

// The room a label leaves between its frame and its text on the aligned side: the indent,
// or half an "x" when a framed label sets none (as QLabel itself does).
int text_indent(const QLabel& l) {
    if (l.indent() >= 0) return l.indent();
    return l.frameWidth() > 0 ? l.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
}

}  // namespace

QSize ElidedLabel::minimumSizeHint() const {
    // As wide as "…" with the frame and margins; as high as one line of text, with or without text.
    const QMargins frame = contentsMargins();
    const int w = frame.left() + frame.right() + 2 * margin() + text_indent(*this) +
                  fontMetrics().horizontalAdvance(QChar(0x2026));
    const int h = std::max(QLabel::minimumSizeHint().height(),
                           frame.top() + frame.bottom() + 2 * margin() + fontMetrics().height());
    return {w, h};
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const int indent = text_indent(*this);
    if (align & Qt::AlignLeft) room.setLeft(room.left() + indent);
    if (align & Qt::AlignRight) room.setRight(room.right() - indent);
    const QString t = text();
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(t));
    if (rich || wordWrap() || t.contains(QLatin1Char('\n')) || fontMetrics().horizontalAdvance(t) <= room.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QString shown = fontMetrics().elidedText(t, Qt::ElideRight, room.width());
    style()->drawItemText(&p, room, static_cast<int>(align), palette(), isEnabled(), shown, foregroundRole());
}

}  // namespace wavecart
