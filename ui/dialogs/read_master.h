// The start-up splash window: shown while start-up reads the settings; whoever shows the
// next window unloads it.
#pragma once
#include "ui/form.h"

namespace wavecart {

class read_master : public Form {
    Q_OBJECT
public:
    explicit read_master(Forms& forms);
};

}  // namespace wavecart
