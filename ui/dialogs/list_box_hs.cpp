#include "ui/dialogs/list_box_hs.h"

#include <QFontMetrics>
#include <QListWidget>

namespace wavecart {

namespace {
// Lines longer than this are measured by their first part only: the width is used for the
// scroll range, and measuring megabytes of text glyph by glyph would stall the window.
constexpr int kMeasuredChars = 4096;
}  // namespace

void ListBoxHS::AddItem(const QString& Item, int Index) {
    if (!list_) return;
    if (Index == 0)
        list_->addItem(Item);
    else
        list_->insertItem(Index, Item);
    const int w = TextWidth(Item);
    if (w > widest_) widest_ = w;
    if (refresh_on_add_) RefreshHSBar();
}

int ListBoxHS::TextWidth(const QString& text) const {
    const QFontMetrics fm(list_->font());
    if (text.size() <= kMeasuredChars) return fm.horizontalAdvance(text) + fm.averageCharWidth();
    // A very long line: its measured start scaled to the whole length.
    const QString head = text.left(kMeasuredChars);
    const double per_char = static_cast<double>(fm.horizontalAdvance(head)) / head.size();
    const double w = per_char * text.size() + fm.averageCharWidth();
    return w > 1e9 ? 1000000000 : static_cast<int>(w);
}

void ListBoxHS::RefreshHSBar() {
    if (!list_ || list_->count() == 0) return;
    const int view = list_->viewport() ? list_->viewport()->width() : list_->width();
    extent_ = view >= widest_ ? 0 : widest_;
    // The list lays out every row with the size of its first row, so the first row's size
    // sets the scroll range.
    QListWidgetItem* first = list_->item(0);
    const int h = QFontMetrics(list_->font()).height();
    first->setSizeHint(extent_ == 0 ? QSize() : QSize(extent_, h));
}

}  // namespace wavecart
