// The life of the program's windows: a window is loaded (its Form_Load runs once), shown,
// hidden and unloaded (its Form_Unload runs, its position is saved where it has one, and
// the window object is destroyed). The registry `Forms` knows which windows are loaded,
// hands out a window by its class (loading it first when it is not loaded), and unloads
// every window.
//
//     Forms forms(state);
//     forms.get<Wavecart>()->Check5;      // loads the main window when it is not loaded
//     forms.find<frmDisp>();             // the loaded viewer, or nullptr
//     forms.is_loaded<frmDisp>();
//     forms.unload_all();
//
// A window class derives from Form and has a constructor (Forms&). A window is a
// QMainWindow so that every window can carry a menu bar and a toolbar.
#pragma once
#include "core/pipeline/entity_tables.h"
#include "core/pipeline/masters.h"
#include "core/pipeline/provinces.h"
#include "core/run/app_state.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace wavecart {

class Forms;

class Form : public QMainWindow {
    Q_OBJECT
public:
    // `name` is the form's name: the window's objectName.
    Form(Forms& forms, const char* name);
    ~Form() override;

    AppState& st() const;
    Forms& forms() const { return forms_; }

    // Runs Form_Load once; later calls do nothing while the window stays loaded.
    void load();
    // Loads the window when needed and shows it (without waiting). The first time after its
    // load, a window opens at its design size (the size it gave itself, or design_size()),
    // grown where its controls need more; a stored size wins on each side where it is larger,
    // a smaller stored side opens as designed; one without a stored place
    // opens over the main window (the main window itself in the middle of the screen). A
    // window that hide() took away comes back where it was.
    void show();
    // Hides the window; it stays loaded and keeps its place for the next show().
    void hide();
    // Runs Form_Unload (which may cancel by setting its argument to nonzero), saves the
    // window's position where it has one, hides it, takes it out of the registry and
    // destroys it (later, once control has left its handlers). True when it was unloaded.
    bool unload();

    bool is_loaded() const { return loaded_; }
    bool is_unloading() const { return unloading_; }

    // The size the window needs to show every control whole: its controls' own needs (or
    // the room its placed controls take), at least its design size, with the menu bar and
    // the toolbars around them.
    QSize needed_size();
    // Grows the window where its controls now need more room than it has (a caption set
    // after it opened), past a size limit if need be.
    void grow_to_need();

protected:
    virtual void Form_Load() {}
    // The least size of the central area at the first opening (the design size), in pixels;
    // empty when the window has none.
    virtual QSize design_size() const { return {}; }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    // Saves the window's position and size; windows without a stored position keep this.
    virtual void save_position() {}
    // The close box unloads the window.
    void closeEvent(QCloseEvent* event) override;

private:
    friend class Forms;
    bool is_main_window() const;
    // Sizes and places the window at its first showing.
    void first_show();
    // Remembers the window's place before it goes off the screen.
    void keep_place();

    Forms& forms_;
    std::optional<QRect> kept_;  // frame position and size when hide() took the window away
    std::optional<QSize> designed_;  // the size the window gave itself before its load
    bool shown_ = false;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
};

class Forms {
public:
    explicit Forms(AppState& st) : st_(st) {}
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    AppState& st() const { return st_; }

    // The country and state tables, built at the first Convert and by the entity-rebuild
    // command, kept for the whole run across the main window's unloads and loads.
    EntityTables entity_tables;

    // The window of class T, created and loaded first when it is not loaded.
    template <class T>
    T* get() {
        if (T* w = find<T>()) return w;
        auto* w = new T(*this);
        enter(typeid(T), w);
        w->load();
        return w;
    }

    // The loaded window of class T, or nullptr.
    template <class T>
    T* find() const {
        return static_cast<T*>(find(typeid(T)));
    }

    template <class T>
    bool is_loaded() const {
        return find(typeid(T)) != nullptr;
    }

    // Every loaded window, in the order they were loaded.
    std::vector<Form*> loaded() const;

    // Unloads every loaded window (the last loaded first).
    void unload_all();

    // Runs when no window is loaded any more once the handler that unloaded the last one
    // has returned to the event loop (the program sets it to end the event loop).
    std::function<void()> on_last_unloaded;

    // The manager, name and QTH masters, loaded by the first Convert that needs each and
    // kept for the run; the province table read from the chosen province master.
    MasterTables master_tables;
    ProvinceTable prov_table;

    // The manager retrieval window's own copy of the manager master, loaded at its first
    // retrieval and kept for the run across the window's unloads (the conversion's copy is
    // master_tables), and the state of its web look-up box for the run ("1", "0", or ""
    // before the window's first load).
    MasterTables getmng_master;
    std::string GetMng_web_flag;

    // Destroys the windows that were unloaded and are waiting to be destroyed (the event loop
    // does it by itself; a test without one calls this before it loads a window again).
    static void destroy_unloaded();

    // Where the main window stands (its frame), or stood last when it is hidden or gone;
    // empty before it was first shown.
    QRect main_window_place() const;

private:
    friend class Form;
    Form* find(std::type_index type) const;
    void enter(std::type_index type, Form* form);
    void leave(Form* form);

    struct Entry {
        std::type_index type;
        QPointer<Form> form;
    };
    AppState& st_;
    std::vector<Entry> entries_;
    QRect main_place_;  // the main window's frame when it last went off the screen
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Unloads every loaded window (writes its trace line first).
void sFormAllUnload(Forms& forms);

}  // namespace wavecart
