/*
 * Stores and restores window positions, converting between the pixels of a placement and the twips
 * of the file. Saving and loading both begin with fresh_m_ini, which rereads the file into the
 * shared st.m_ini, and then select the window's section before touching its keys. SavePos releases
 * that instance when done, while LoadPos leaves it in place.
 */
#include "core/settings/window_pos.h"

#include "core/frame/numbers.h"
#include "core/frame/paths.h"

#include <cmath>

namespace wavecart {

namespace {

std::string whole_twips(float v) { return std::to_string(round_half_even(static_cast<double>(v))); }

}  // namespace

// The reference points into st.m_ini, so it is valid only until the next call here or a reset of
// that pointer.
CIniFile& fresh_m_ini(SettingsStore& st) {
    st.m_ini = std::make_unique<CIniFile>();
    st.m_ini->Load(st.strPath / kPositionFile);
    for (const auto& name : st.m_ini->DroppedSections())
        st.trace.line("     " + std::string(kPositionFile) + " : [" + name + "] が重複しているため使いません");
    return *st.m_ini;
}

// At 96 dpi a pixel is 1440 / 96 = 15 twips, so a width of 800 becomes 12000. Each axis uses its
// own dpi, which must not be zero.
FormRect GetFormNormalRect(const WindowPlacement& p) {
    const double tx = 1440.0 / p.dpi_x;
    const double ty = 1440.0 / p.dpi_y;
    FormRect r;
    r.Left = static_cast<float>(p.left * tx);
    r.Top = static_cast<float>(p.top * ty);
    r.Width = static_cast<float>(p.width * tx);
    r.Height = static_cast<float>(p.height * ty);
    return r;
}

std::string position_section(std::string_view window_name) { return "Position_" + std::string(window_name); }

void SavePos(SettingsStore& st, std::string_view window_name, const WindowPlacement& placement) {
    CIniFile& ini = fresh_m_ini(st);
    const std::string section = position_section(window_name);
    ini.NowSection(section);
    // A minimised window is stored as normal, so it does not come back minimised; a maximised one
    // keeps its 2.
    ini.data("WindowState", std::to_string(placement.state == kWindowMinimized ? kWindowNormal : placement.state));
    const FormRect r = GetFormNormalRect(placement);
    ini.data("Left", whole_twips(r.Left));
    ini.data("Top", whole_twips(r.Top));
    ini.data("Width", whole_twips(r.Width));
    ini.data("Height", whole_twips(r.Height));
    ini.Save(section);
    // The closing window's handler writes back every section once more and lets go.
    ini.Save("");
    st.m_ini.reset();
}

RestoredPosition LoadPos(SettingsStore& st, std::string_view window_name) {
    CIniFile& ini = fresh_m_ini(st);
    ini.NowSection(position_section(window_name));
    RestoredPosition out;
    const std::string state = ini.data("WindowState");
    // Exactly one digit from 0 to 2 is accepted; other text, such as "02", leaves the state unset.
    if (state.size() == 1 && state[0] >= '0' && state[0] <= '2') out.WindowState = state[0] - '0';
    auto take = [&](const char* key, std::optional<long>& into) {
        const std::string v = ini.data(key);
        if (CIniFile::IsLng(v)) into = static_cast<long>(round_half_even(Val(v)));
    };
    take("Width", out.Width);
    take("Height", out.Height);
    take("Left", out.Left);
    take("Top", out.Top);
    return out;
}

// Halves round away from zero: at 144 dpi, 5 twips are 0.5 pixel and give 1.
int twips_to_pixels(long twips, double dpi) {
    return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / 1440.0));
}

}  // namespace wavecart
