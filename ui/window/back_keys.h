// SPDX-License-Identifier: MIT
// Escape and Alt+Left on a settings page or the debug page do what the page's
// back arrow does; the arrow itself stays out of the Tab order.
#pragma once

class QWidget;

namespace Kelvaron {

// `window`: where the keys are taken; `mainPanel`: the panel whose shown
// page's back arrow ("back") is clicked. The home page has none.
void installBackKeys(QWidget& window, QWidget& mainPanel);

}  // namespace Kelvaron
