/*
 * Builds menu items from the plot::ViewToggles rows meant for one menu and ties each to its flag
 * of the view state.
 */
#include "app/viewtoggleactions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

QList<QAction*> AddViewToggles(QMenu& menu, plot::ViewState& view, plot::ToggleMenu which,
                               std::function<void()> redraw) {
    QList<QAction*> actions;
    for (const plot::ViewToggle& t : plot::ViewToggles) {
        if (t.menu != which)
            continue;
        if (t.separatorBefore)
            menu.addSeparator();
        QAction* a = menu.addAction(QCoreApplication::translate("PlotWindow", t.caption));
        a->setObjectName(QString::fromLatin1(t.objectName));
        a->setCheckable(true);
        a->setChecked(view.*t.flag);
        // Connected after setChecked, so the initial state triggers no redraw. `view` is held by
        // reference and must outlive these connections.
        QObject::connect(a, &QAction::toggled, &menu, [&view, flag = t.flag, redraw](bool on) {
            view.*flag = on;
            redraw();
        });
        actions << a;
    }
    return actions;
}
