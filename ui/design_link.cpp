// The serial link's handlers of the main window: port listing, opening the
// selected port, the configure command and the receive path.
#include "ui/design.h"

namespace Kelvaron {

void design::listPorts() {}

void design::reloadPorts_Click() {}

void design::comports_SelectedValueChanged() {}

void design::configBtn_Click() {}

void design::signalRecieved() {}

}  // namespace Kelvaron
