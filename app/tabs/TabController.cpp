/*
 * Keeps references to the shared view and form, which must outlive the controller.
 */
#include "app/tabs/TabController.h"

TabController::TabController(TabView& view, Ui::MainWindow& ui, QObject* parent)
    : QObject(parent), view(view), ui(ui)
{
}
