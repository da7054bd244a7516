// Controls as the program's windows use them.
//
// Control arrays. A control array is an indexed container of widgets of one kind. Its
// members are found by index (`Option04(2)`); a member's objectName is the array's name
// followed by the index in parentheses, "Option04(2)", "lblRmks1(11)", so tests find a
// member by the same text the program's code uses. An option-button array keeps its
// members in one exclusive QButtonGroup whose objectName is the array's name.
// Toolbar buttons are found by key the same way: "Toolbar1(変換)".
//
// Values put by code. A value that code puts into a check box, option button, text box or
// combo box goes through set_value / set_text below. The control's handler is connected
// with on_click / on_change, which fire on the control's own change signal; so a change by
// code runs the handler exactly as the user's change does: once, and only when the value
// changes.
#pragma once
#include "core/frame/errors.h"

#include <QButtonGroup>
#include <QColor>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QTableView;

namespace wavecart {

// The objectName of member `index` of control array `name`: "name(index)".
QString member_name(const QString& name, int index);

template <class W>
class ControlArray {
public:
    explicit ControlArray(QString name) : name_(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;
    virtual ~ControlArray() = default;

    const QString& name() const { return name_; }

    // Adds the member `index` (named "name(index)") and returns it.
    W* add(int index, W* widget) {
        widget->setObjectName(member_name(name_, index));
        members_[index] = widget;
        added(index, widget);
        return widget;
    }

    // The member `index`; a missing member is a fault, as a reference to a control that
    // does not exist.
    W* operator()(int index) const {
        auto it = members_.find(index);
        if (it == members_.end())
            throw AppFault(kErrSubscript, "control array element " + name_.toStdString() + "(" +
                                              std::to_string(index) + ") does not exist");
        return it->second;
    }
    bool exists(int index) const { return members_.count(index) != 0; }
    int count() const { return static_cast<int>(members_.size()); }
    int lbound() const { return members_.empty() ? 0 : members_.begin()->first; }
    int ubound() const { return members_.empty() ? -1 : members_.rbegin()->first; }

    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

protected:
    virtual void added(int, W*) {}

private:
    QString name_;
    std::map<int, W*> members_;
};

// An option-button array: its members are one exclusive group.
class OptionArray : public ControlArray<QRadioButton> {
public:
    OptionArray(QString name, QObject* owner);
    QButtonGroup* group() const { return group_; }
    // The index of the selected member, -1 when none is selected.
    int selected() const;

protected:
    void added(int index, QRadioButton* button) override;

private:
    QButtonGroup* group_;
};

// --- enabled states ---

// The enabled states of a set of controls (widgets, menu entries, toolbar buttons), each as it
// was when added, to be given back later; a control gone meanwhile is passed over.
class EnabledStates {
public:
    EnabledStates() = default;
    explicit EnabledStates(const std::vector<QObject*>& controls);
    void add(QObject* control);
    void put_back() const;

private:
    std::vector<std::pair<QPointer<QObject>, bool>> states_;
};

// --- values put by code ---

// A check box's value: 0 not ticked, 1 ticked, 2 greyed.
int value(const QCheckBox* box);
// Puts a state onto a check box; any other number than 0, 1 or 2 is a fault.
void set_value(QCheckBox* box, int state);
// Selects (true) or deselects an option button; selecting one deselects the others of its
// group.
void set_value(QRadioButton* button, bool selected);
// Selects member `index` of an option array; a missing member is a fault.
void select(OptionArray& group, int index);
// Puts a text into a text box.
void set_text(QLineEdit* box, const QString& text);
// Puts a text into a combo box: its edit text when it is editable, else the item of that
// text is selected (a text that no item holds is a fault).
void set_text(QComboBox* box, const QString& text);

// --- colours ---

// The text colour of a label, check box, option button, button or text box.
void set_fore(QWidget* w, const QColor& colour);
QColor fore(const QWidget* w);
// The same with an entry of the classic 16-colour palette.
void set_fore_qb(QWidget* w, int index);
// The background of a label or button; button_face() is the system's button colour.
void set_back(QWidget* w, const QColor& colour);
QColor back(const QWidget* w);
QColor button_face();

// --- sizes ---

// The width a push button's, check box's, option button's or label's caption takes with
// the style's margins around it; a control placed by hand is made at least this wide.
int caption_width(const QWidget* control);
// Widens a control placed by hand to caption_width when it is narrower.
void widen_to_caption(QWidget* control);
// The width a column of the grid needs to show each of `texts` whole, measured as the grid
// itself measures its cells for QTableView::sizeHintForColumn: its item delegate with the
// grid's own view options (font, the style's cell margins) and its grid line.
int cells_width(const QTableView* grid, const QStringList& texts);
// The same for one text.
int cell_width(const QTableView* grid, const QString& text);
// The values a format stands for that are the widest: "#" in the format stands for any digit
// (each digit in every place, so that the widest digit of any font is among them), every
// other character for itself.
QStringList format_samples(const QString& format);
// The width a column of the grid needs to show every value of a format whole.
int format_cell_width(const QTableView* grid, const QString& format);

// --- handlers ---

// The check box's click handler: runs when its state changes, by the user or by code.
void on_click(QCheckBox* box, std::function<void()> handler);
// The option button's click handler: runs when it becomes selected.
void on_click(QRadioButton* button, std::function<void()> handler);
// The click handler of every member of an option array, with the member's index.
void on_click(OptionArray& group, std::function<void(int)> handler);
// The text box's change handler: runs when its text changes, by the user or by code.
void on_change(QLineEdit* box, std::function<void()> handler);
// The combo box's change handler: runs when its edit text changes.
void on_change(QComboBox* box, std::function<void()> handler);
// The combo box's click handler: runs when another item becomes selected.
void on_click(QComboBox* box, std::function<void()> handler);
// A menu entry's or button's click handler.
void on_click(QAction* action, std::function<void()> handler);
void on_click(QAbstractButton* button, std::function<void()> handler);

}  // namespace wavecart
