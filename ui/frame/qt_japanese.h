// Qt's own texts (the buttons of message boxes and file dialogs) in Japanese, as the rest of
// the program's windows are.
#pragma once

class QCoreApplication;

namespace wavecart {

// Installs Qt's Japanese translations into the application, whatever the locale says.
// False when they are not there (the texts then stay in English).
bool install_qt_japanese(QCoreApplication& app);

}  // namespace wavecart
