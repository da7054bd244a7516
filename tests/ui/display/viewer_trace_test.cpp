// The text viewer's load writes its own trace line.
#include "core/frame/codepage.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "ui/dialogs/frm_disp.h"

#include <gtest/gtest.h>

namespace wavecart::test {
namespace {

// Checks that merely getting the viewer from the registry, without showing it, runs its load and
// traces it as Public rather than Private; the trace must be open before the load and closed
// before it is read back.
TEST(ViewerTrace, TheLoadWritesThePublicFormLoadLine) {
    TempDir dir;
    ScriptedUi ui;
    AppState st(ui);
    Forms forms(st);
    st.strPath = dir.path() / "";
    st.data_path = st.strPath;
    write_file(dir / "shown.txt", "one line\r\n");
    // Set before the load, which takes the file to show from here.
    st.main.disp_name = dir / "shown.txt";
    ASSERT_TRUE(st.trace.open(dir / "trace.txt"));

    forms.get<frmDisp>();
    st.trace.close();

    const std::string trace = cp932_to_utf8(read_file(dir / "trace.txt"));
    EXPECT_NE(trace.find("Public Sub Form_Load()\r\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("Private Sub Form_Load()"), std::string::npos) << trace;
    forms.unload_all();
    Forms::destroy_unloaded();
}

}  // namespace
}  // namespace wavecart::test
