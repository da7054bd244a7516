// The settings window: where the outside data lie, the marks and the internet flag.
#pragma once
#include "ui/form.h"

namespace wavecart {

class frmConfig : public Form {
    Q_OBJECT
public:
    explicit frmConfig(Forms& forms);

protected:
    void Form_Load() override;
    void save_position() override;
};

}  // namespace wavecart
