#pragma once

#include "plot/viewtoggles.h"

#include <QList>

#include <functional>

class QAction;
class QMenu;

/// Adds to `menu` the checkable items of the view toggles of `which` (plot::ViewToggles), in the
/// table's order with its separators, each named and captioned as there and checked as `view`
/// holds its flag; returns them. Toggled, an item sets its flag of `view` and calls `redraw`.
QList<QAction*> AddViewToggles(QMenu& menu, plot::ViewState& view, plot::ToggleMenu which,
                               std::function<void()> redraw);
