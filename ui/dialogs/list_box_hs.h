// ListBoxHS: fills a list box line by line and keeps its horizontal scroll range as wide as
// the widest line added so far, so that long lines can be scrolled into view.
//
//     ListBoxHS hs;
//     hs.setListBox(List1);
//     hs.AddItem(line);          // appends; AddItem(line, 3) inserts at row 3
#pragma once
#include <QString>

class QListWidget;

namespace wavecart {

class ListBoxHS {
public:
    // When true (from creation) every AddItem updates the scroll range at once.
    bool RefreshOnAdd() const { return refresh_on_add_; }
    void setRefreshOnAdd(bool on) { refresh_on_add_ = on; }

    // The list the wrapper fills; not owned.
    void setListBox(QListWidget* list) { list_ = list; }
    QListWidget* ListBox() const { return list_; }

    // Appends the line (Index 0) or inserts it at row Index, and widens the range when the
    // line is the widest so far.
    void AddItem(const QString& Item, int Index = 0);
    // Sets the list's horizontal range from the widest line: none when every line fits.
    void RefreshHSBar();

    // Width in pixels of the widest line added so far; it only grows.
    int WidestItem() const { return widest_; }
    // The horizontal range last set (0: no scroll bar needed).
    int extent() const { return extent_; }

private:
    int TextWidth(const QString& text) const;

    QListWidget* list_ = nullptr;
    bool refresh_on_add_ = true;
    int widest_ = 0;
    int extent_ = 0;
};

}  // namespace wavecart
