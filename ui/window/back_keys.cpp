// SPDX-License-Identifier: MIT
#include "ui/window/back_keys.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace Kelvaron {

namespace {

// Gives two key sequences one action: each press searches the main panel's shown page afresh and
// clicks its back button, or does nothing when no visible, enabled one is found.
QAbstractButton* shownBackArrow(QWidget& mainPanel)
{
    for (QWidget* page : mainPanel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (page->isHidden())
            continue;
        auto* back = page->findChild<QAbstractButton*>("back", Qt::FindDirectChildrenOnly);
        if (back && back->isVisible() && back->isEnabled())
            return back;
    }
    return nullptr;
}

}  // namespace

void installBackKeys(QWidget& window, QWidget& mainPanel)
{
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto* shortcut = new QShortcut(keys, &window);
        shortcut->setContext(Qt::WindowShortcut);
        // The panel is captured by reference, so it must stay alive as long as these shortcuts can
        // fire.
        QObject::connect(shortcut, &QShortcut::activated, &window, [&mainPanel] {
            if (QAbstractButton* back = shownBackArrow(mainPanel))
                back->click();
        });
    }
}

}  // namespace Kelvaron
