/*
 * Carries out the helpers through which the windows read and write Qt controls, hook up handlers
 * and measure widths. Setters change a control through Qt's own setters, so the signals that the
 * on_click and on_change functions connect to carry a change by code to the same handler as a
 * change by the user. The option-button setter lifts a group's exclusiveness for a moment, and the
 * check box handler drops the third state once the box is no longer grey. Widths come from the
 * live style, font and item delegate, not from fixed numbers.
 */
#include "ui/controls.h"

#include "ui/qt_ui.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace wavecart {

QString member_name(const QString& name, int index) { return name + "(" + QString::number(index) + ")"; }

// `name` has been moved into the base by the time the body runs, so the group takes its name from
// this->name(). The group belongs to `owner`, which deletes it.
OptionArray::OptionArray(QString name, QObject* owner) : ControlArray(std::move(name)), group_(new QButtonGroup(owner)) {
    group_->setObjectName(this->name());
    group_->setExclusive(true);
}

// Runs from ControlArray::add once the member is named and stored. The button's own exclusion
// among its siblings is switched off, leaving the group in charge, and the array index doubles as
// the button's id in the group.
void OptionArray::added(int index, QRadioButton* button) {
    button->setAutoExclusive(false);
    group_->addButton(button, index);
}

int OptionArray::selected() const {
    for (const auto& [i, b] : *this)
        if (b->isChecked()) return i;
    return -1;
}

EnabledStates::EnabledStates(const std::vector<QObject*>& controls) {
    for (QObject* c : controls) add(c);
}

// The state goes through the "enabled" property because widgets and actions share only QObject as
// a base. Null pointers are skipped.
void EnabledStates::add(QObject* control) {
    if (control) states_.emplace_back(control, control->property("enabled").toBool());
}

// Restores in the order of adding, so a control added twice ends with the state recorded last. The
// list is kept, and a second call gives back the same states.
void EnabledStates::put_back() const {
    for (const auto& [c, enabled] : states_)
        if (c) c->setProperty("enabled", enabled);
}

int value(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
    }
}

// The range check comes first, so a faulty number leaves the box untouched.
void set_value(QCheckBox* box, int state) {
    if (state < 0 || state > 2)
        throw AppFault(kErrInvalidCall, "invalid value " + std::to_string(state) + " for check box " +
                                            box->objectName().toStdString());
    if (state == 2) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    // A greyed box that the user clicks goes back to the two plain states.
    box->setCheckState(state == 1 ? Qt::Checked : Qt::Unchecked);
    box->setTristate(false);
}

void set_value(QRadioButton* button, bool selected) {
    if (button->isChecked() == selected) return;
    if (selected) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps its selected member; code may still leave none selected.
    QButtonGroup* g = button->group();
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so exclusiveness
    // is lifted for this one call and then restored. No click handler runs, since on_click for
    // option buttons reacts only to selection.
    const bool exclusive = g && g->exclusive();
    if (exclusive) g->setExclusive(false);
    button->setChecked(false);
    if (exclusive) g->setExclusive(true);
}

void select(OptionArray& group, int index) { set_value(group(index), true); }

// Equal text is not put again, because setText would also move the cursor and clear the selection
// and the undo history.
void set_text(QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
}

void set_text(QComboBox* box, const QString& text) {
    if (box->isEditable()) {
        if (box->currentText() != text) box->setEditText(text);
        return;
    }
    // The match is exact and case-sensitive, and the first of several equal items wins. Selecting
    // the item that is already current emits no signal, so no handler runs.
    const int i = box->findText(text);
    if (i < 0)
        throw AppFault(kErrInvalidCall, "no item \"" + text.toStdString() + "\" in " + box->objectName().toStdString());
    box->setCurrentIndex(i);
}

// Labels, buttons and text boxes draw their text with different palette roles, so all three are
// set, for the disabled state too; fore() can then read any one of them.
void set_fore(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

QColor fore(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

void set_fore_qb(QWidget* w, int index) { set_fore(w, palette_colour(index)); }

void set_back(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
    // A label does not paint its background by default; without this the parent would show
    // through.
    w->setAutoFillBackground(true);
}

QColor back(const QWidget* w) { return w->palette().color(QPalette::Window); }

QColor button_face() { return QApplication::palette().color(QPalette::Button); }

void on_click(QCheckBox* box, std::function<void()> handler) {
    QObject::connect(box, &QCheckBox::stateChanged, box, [box, h = std::move(handler)](int state) {
        // Example: after set_value(box, 2) a user's click moves the box from greyed to ticked. The
        // third state is dropped here, before the handler runs, so the next click unticks the box
        // instead of cycling on towards grey.
        if (state != Qt::PartiallyChecked && box->isTristate()) {
            QSignalBlocker block(box);
            box->setTristate(false);
        }
        h();
    });
}

// Switching within a group toggles two buttons, the old one off and the new one on; the test lets
// only the new one's handler run.
void on_click(QRadioButton* button, std::function<void()> handler) {
    QObject::connect(button, &QRadioButton::toggled, button, [h = std::move(handler)](bool on) {
        if (on) h();
    });
}

// Connects the members present now, so call it after the array is filled. Each member holds its
// own copy of the handler and of its index.
void on_click(OptionArray& group, std::function<void(int)> handler) {
    for (const auto& [i, b] : group) {
        const int index = i;
        on_click(b, [handler, index] { handler(index); });
    }
}

void on_change(QLineEdit* box, std::function<void()> handler) {
    QObject::connect(box, &QLineEdit::textChanged, box, [h = std::move(handler)](const QString&) { h(); });
}

void on_change(QComboBox* box, std::function<void()> handler) {
    QObject::connect(box, &QComboBox::editTextChanged, box, [h = std::move(handler)](const QString&) { h(); });
}

// The index is -1 when nothing is selected, for instance after the list is cleared; the handler is
// not run then.
void on_click(QComboBox* box, std::function<void()> handler) {
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [h = std::move(handler)](int index) {
        if (index >= 0) h();
    });
}

void on_click(QAction* action, std::function<void()> handler) {
    QObject::connect(action, &QAction::triggered, action, [h = std::move(handler)](bool) { h(); });
}

// Overloads are chosen by the pointer's declared type: a QCheckBox* or QRadioButton* takes its own
// version above. The clicked signal also follows click() in code, but not setChecked().
void on_click(QAbstractButton* button, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, button, [h = std::move(handler)](bool) { h(); });
}

int caption_width(const QWidget* control) {
    if (const auto* b = qobject_cast<const QPushButton*>(control)) {
        // The caption with the style's button margin and the frame on each side; the
        // button's own size hint may add a least width the style likes, which is no need.
        const QStyle* style = b->style();
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        // With a 60-pixel caption, a margin of 6 and a frame of 2 this gives 60 + 6 + 4 = 70. Push
        // buttons must be tested before the QAbstractButton case below, which would also match
        // them.
        return b->fontMetrics().horizontalAdvance(b->text()) + margin + 2 * frame;
    }
    if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLabel*>(control))
        return control->sizeHint().width();
    // Any other control reports its present width, so widen_to_caption leaves it alone.
    return control->width();
}

int cells_width(const QTableView* grid, const QStringList& texts) {
    QStandardItemModel samples(static_cast<int>(texts.size()), 1);
    for (int r = 0; r < texts.size(); ++r) samples.setItem(r, 0, new QStandardItem(texts[r]));
    // A hidden view of the grid's kind inside the grid, so that it takes the grid's style and
    // style sheets, with the grid's font, delegate and grid line. A hidden view measures the
    // rows it holds up to the horizontal header's resize precision (1,000 rows unless told
    // otherwise); -1 lifts that limit, so that a wide value after the first thousand counts.
    QTableView probe(const_cast<QTableView*>(grid));
    probe.hide();
    // A style set on one widget is not handed down to its children, so it has to be copied;
    // otherwise the probe already has the right one.
    if (grid->testAttribute(Qt::WA_SetStyle)) probe.setStyle(grid->style());
    probe.setFont(grid->font());
    probe.setShowGrid(grid->showGrid());
    probe.setWordWrap(grid->wordWrap());
    probe.setTextElideMode(grid->textElideMode());
    probe.setIconSize(grid->iconSize());
    probe.setItemDelegate(grid->itemDelegate());
    probe.horizontalHeader()->setResizeContentsPrecision(-1);
    probe.setModel(&samples);
    // QTableView makes sizeHintForColumn protected, while the base class has it public, hence the
    // call through a base reference.
    const QAbstractItemView& view = probe;
    return std::max(0, view.sizeHintForColumn(0));
}

int cell_width(const QTableView* grid, const QString& text) { return cells_width(grid, {text}); }

// "##:##" gives ten texts, "00:00" to "99:99"; a format without "#" gives just itself.
QStringList format_samples(const QString& format) {
    if (!format.contains(u'#')) return {format};
    QStringList out;
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        QString text = format;
        text.replace(u'#', QChar(d));
        out << text;
    }
    return out;
}

int format_cell_width(const QTableView* grid, const QString& format) { return cells_width(grid, format_samples(format)); }

// Only ever widens: a need of 70 turns a width of 50 into 70 and leaves 90 as it is. The height
// stays.
void widen_to_caption(QWidget* control) {
    const int need = caption_width(control);
    if (control->width() < need) control->resize(need, control->height());
}

}  // namespace wavecart
