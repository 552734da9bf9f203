// One row of the route selection: what choosing a check box does.
#pragma once

#include "ui/window/design.h"

#include <QList>
#include <string>

namespace Kelvaron {

struct design::RouteChoice {
    QCheckBox *box;
    const QList<QCheckBox *> *group;
    std::string *routeValue;
    const char *value;
    RouteArrow *arrowShown;
    QList<RouteArrow *> arrowsHidden;
    QList<RouteStrip *> stripsGreen;
    QList<RouteStrip *> stripsGrey;
    QList<QWidget *> enabled;
    QList<QWidget *> disabled;
};

}  // namespace Kelvaron
