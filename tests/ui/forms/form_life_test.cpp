// Window life (load once, show, hide, unload with its handler and position, the registry)
// and the helpers through which code puts values into controls.
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/mainwindow/wavecart.h"

#include "tests/support/scripted_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace wavecart {
namespace {

// A window that counts its load and unload and can refuse to unload.
class frmProbe : public Form {
public:
    explicit frmProbe(Forms& f) : Form(f, "frmProbe") {
        // The window is the box's Qt parent, so the box dies with it, and the click lambda's
        // captured this lasts as long as the box can emit.
        box = new QCheckBox(this);
        box->setObjectName("Check1");
        on_click(box, [this] { ++clicks; });
    }
    QCheckBox* box;
    int loads = 0, unloads = 0, positions = 0, clicks = 0;
    int refuse = 0;
    // Shared by all frmProbe windows and null outside a test that counts destructions. Such a test
    // points it at a local and must null it again before that local goes out of scope.
    static inline int* destroyed = nullptr;
    ~frmProbe() override {
        if (destroyed) ++*destroyed;
    }

protected:
    void Form_Load() override { ++loads; }
    void Form_Unload(int& Cancel) override {
        ++unloads;
        // A nonzero value keeps the window loaded, and unload() then returns false without
        // reaching save_position().
        Cancel = refuse;
    }
    void save_position() override { ++positions; }
};

class frmOther : public Form {
public:
    explicit frmOther(Forms& f) : Form(f, "frmOther") {}
    int unloads = 0;

protected:
    void Form_Unload(int&) override { ++unloads; }
};

class FormLife : public testing::Test {
protected:
    // Declaration order matters: st is built from ui and forms from st, and destruction runs in
    // reverse.
    test::ScriptedUi ui;
    AppState st{ui};
    Forms forms{st};
};

TEST_F(FormLife, TouchingAControlLoadsTheWindowOnceWithoutShowingIt) {
    EXPECT_FALSE(forms.is_loaded<frmProbe>());
    // Neither is_loaded() nor find() creates the window; get() both creates and loads it.
    EXPECT_EQ(forms.find<frmProbe>(), nullptr);
    frmProbe* w = forms.get<frmProbe>();
    EXPECT_TRUE(forms.is_loaded<frmProbe>());
    EXPECT_EQ(w->loads, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(forms.get<frmProbe>(), w);
    // An explicit load() on a loaded window must not run Form_Load again, so loads stays at 1
    // through load, show and hide.
    w->load();
    w->show();
    EXPECT_TRUE(w->isVisible());
    w->hide();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->loads, 1);
    EXPECT_TRUE(w->is_loaded());
}

TEST_F(FormLife, UnloadRunsTheHandlerSavesThePositionAndDestroysTheWindow) {
    int destroyed = 0;
    frmProbe::destroyed = &destroyed;
    frmProbe* w = forms.get<frmProbe>();
    w->show();
    EXPECT_TRUE(w->unload());
    // The counters can still be read after unload() because the object is only deleted by the
    // later destroy_unloaded() call.
    EXPECT_EQ(w->unloads, 1);
    EXPECT_EQ(w->positions, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(forms.is_loaded<frmProbe>());
    Forms::destroy_unloaded();
    EXPECT_EQ(destroyed, 1);

    // A new touch makes a new window that loads anew.
    frmProbe* again = forms.get<frmProbe>();
    EXPECT_EQ(again->loads, 1);
    // The second window is still loaded here; its destructor would otherwise increment a local
    // that no longer exists.
    frmProbe::destroyed = nullptr;
}

TEST_F(FormLife, AnUnloadHandlerCanCancel) {
    frmProbe* w = forms.get<frmProbe>();
    w->refuse = 1;
    EXPECT_FALSE(w->unload());
    EXPECT_TRUE(forms.is_loaded<frmProbe>());
    // The position is saved only once the handler has let the unload go on, so a refused unload
    // leaves the count at 0.
    EXPECT_EQ(w->positions, 0);
    w->refuse = 0;
    EXPECT_TRUE(w->unload());
}

TEST_F(FormLife, TheCloseBoxUnloads) {
    frmProbe* w = forms.get<frmProbe>();
    w->show();
    w->close();
    EXPECT_EQ(w->unloads, 1);
    EXPECT_FALSE(forms.is_loaded<frmProbe>());
}

TEST_F(FormLife, UnloadAllUnloadsEveryWindowAndTheMainWindowsCloseDoesIt) {
    forms.get<frmProbe>();
    forms.get<frmOther>();
    Wavecart* main = forms.get<Wavecart>();
    EXPECT_EQ(main->objectName(), "Wavecart");
    EXPECT_EQ(forms.loaded().size(), 3u);
    main->show();
    // Closing the main window takes the other two loaded windows with it, so the registry falls
    // from 3 to 0.
    main->close();
    EXPECT_TRUE(forms.loaded().empty());
    EXPECT_FALSE(forms.is_loaded<Wavecart>());
}

TEST_F(FormLife, TheProgramEndsOnlyWhenNoWindowIsLoadedAfterTheHandlerReturned) {
    int ended = 0;
    forms.on_last_unloaded = [&] { ++ended; };
    // A handler that unloads the last window and shows another one: no end.
    forms.get<frmProbe>()->unload();
    forms.get<frmOther>();
    // The check for the last window waits for the event loop. By then frmOther is loaded, so the
    // unload of frmProbe does not count as the end.
    QApplication::processEvents();
    EXPECT_EQ(ended, 0);
    forms.get<frmOther>()->unload();
    QApplication::processEvents();
    EXPECT_EQ(ended, 1);
}

// --- values put by code run the handler once, only on a change ---

TEST(ControlValues, CheckBoxRunsItsClickHandlerOncePerChange) {
    QCheckBox box;
    int clicks = 0;
    on_click(&box, [&] { ++clicks; });
    set_value(&box, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(value(&box), 1);
    set_value(&box, 1);
    EXPECT_EQ(clicks, 1);
    // The sequence 1, 1, 2, 0 holds three changes, which is why clicks ends at 3 and not 4.
    set_value(&box, 2);
    EXPECT_EQ(value(&box), 2);
    set_value(&box, 0);
    EXPECT_EQ(clicks, 3);
    // Qt turns tristate on when a box is partially checked. Left on, the next user click would go
    // from unchecked to partial instead of to checked.
    EXPECT_FALSE(box.isTristate());
    // The user's click runs the same handler.
    box.click();
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(value(&box), 1);
    // Only 0, 1 and 2 are accepted. A value outside that range throws without running the click
    // handler, so clicks stays at 4.
    EXPECT_THROW(set_value(&box, 3), AppFault);
    EXPECT_THROW(set_value(&box, -1), AppFault);
    EXPECT_EQ(clicks, 4);
}

TEST(ControlValues, OptionArraySelectsOneMemberAndRunsItsClickOnce) {
    QWidget owner;
    OptionArray group("Option04", &owner);
    for (int i = 0; i < 4; ++i) group.add(i, new QRadioButton(&owner));
    EXPECT_EQ(group(2)->objectName(), "Option04(2)");
    EXPECT_EQ(group.group()->objectName(), "Option04");
    std::vector<int> clicked;
    on_click(group, [&](int i) { clicked.push_back(i); });
    select(group, 2);
    select(group, 2);
    EXPECT_EQ(group.selected(), 2);
    select(group, 0);
    // Selecting 0 clears member 2, but that loss of the check is not reported as a click: the list
    // gets 2 and then 0.
    EXPECT_FALSE(group(2)->isChecked());
    EXPECT_EQ(clicked, (std::vector<int>{2, 0}));
    group(3)->click();
    EXPECT_EQ(clicked, (std::vector<int>{2, 0, 3}));
    EXPECT_THROW(select(group, 4), AppFault);
    // Code may deselect the selected member of the exclusive group, leaving none selected.
    set_value(group(3), false);
    // A result of -1 means that no member is selected.
    EXPECT_EQ(group.selected(), -1);
}

TEST(ControlValues, TextAndComboBoxesRunTheirChangeHandlerOnlyOnAChange) {
    QLineEdit text;
    int changes = 0;
    on_change(&text, [&] { ++changes; });
    set_text(&text, "N");
    set_text(&text, "N");
    EXPECT_EQ(changes, 1);
    // A plain Qt setText reaches the handler too, so the handler does not depend on set_text being
    // used.
    text.setText("Q");
    EXPECT_EQ(changes, 2);

    QComboBox combo;
    // An editable combo reports a new text through on_change, while the fixed list below reports
    // it through on_click.
    combo.setEditable(true);
    for (int i = 1; i <= 10; ++i) combo.addItem(QString::number(i));
    int combo_changes = 0;
    on_change(&combo, [&] { ++combo_changes; });
    set_text(&combo, "7");
    set_text(&combo, "7");
    EXPECT_EQ(combo.currentText(), "7");
    EXPECT_EQ(combo_changes, 1);

    QComboBox list;
    list.addItems({"a", "b"});
    int list_clicks = 0;
    on_click(&list, [&] { ++list_clicks; });
    set_text(&list, "b");
    set_text(&list, "b");
    EXPECT_EQ(list_clicks, 1);
    // A combo that is not editable can only take a text found among its items, so an unknown one
    // throws.
    EXPECT_THROW(set_text(&list, "c"), AppFault);
}

}  // namespace
}  // namespace wavecart
