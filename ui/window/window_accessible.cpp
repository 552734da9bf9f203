// SPDX-License-Identifier: MIT
#include "ui/window/window_accessible.h"

#include "ui/window/design.h"

#include <QAccessibleWidget>

namespace Kelvaron {

// Gives a widget the Window role when the class name asked for is that of `design`; null leaves
// other objects to Qt's remaining factories.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(design::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace Kelvaron
