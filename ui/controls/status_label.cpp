// SPDX-License-Identifier: MIT
#include "ui/controls/status_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace Kelvaron {

namespace {

// Presents status labels to screen readers as a status bar named by the label's text. Qt calls the
// factory below with a class name and an object, and it answers only for StatusLabel. An
// accessible name set on the widget takes precedence over the text.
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

}  // namespace

QAccessibleInterface* statusLabelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(StatusLabel::staticMetaObject.className()) && object->isWidgetType())
        return new StatusAccessible(static_cast<QWidget*>(object));
    // Null leaves the object to Qt's other accessibility factories.
    return nullptr;
}

StatusLabel::StatusLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : TextLabel(text, font, colour, parent)
{
}

}  // namespace Kelvaron
