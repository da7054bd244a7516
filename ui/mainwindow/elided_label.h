// A label for texts that change while the program runs (status lines, look-up results,
// counts): its least width does not follow its text, so a long text never widens the
// window; a text longer than the label's place is shown cut with "…" at its end.
#pragma once
#include <QLabel>

namespace wavecart {

class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace wavecart
