// SPDX-License-Identifier: MIT
#include "ui/controls/status_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace Kelvaron {

namespace {

class StatusAccessible : public QAccessibleWidget {
public:
    explicit StatusAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::StatusBar) { }

    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(which);
    }
};

QAccessibleInterface* statusAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(StatusLabel::staticMetaObject.className()) && object->isWidgetType())
        return new StatusAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// Installed before any label exists: an interface asked for while a label is
// being built is kept for its whole life.
const bool statusAccessibleInstalled = (QAccessible::installFactory(statusAccessible), true);

}  // namespace

StatusLabel::StatusLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : TextLabel(text, font, colour, parent)
{
}

}  // namespace Kelvaron
