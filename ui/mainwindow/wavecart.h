// The main window: the program's control panel.
#pragma once
#include "ui/controls.h"
#include "ui/form.h"

namespace wavecart {

class Wavecart : public Form {
    Q_OBJECT
public:
    explicit Wavecart(Forms& forms);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

}  // namespace wavecart
