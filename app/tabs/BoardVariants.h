#pragma once

class deviceConfiguration;

namespace Ui {
class MainWindow;
}

// The main-board and expansion-board variant combos of the loops tab: their lists and caption by
// device type, and the shown device's variants.
class BoardVariants
{
public:
    explicit BoardVariants(Ui::MainWindow& ui) : ui(ui) {}

    // Whether the main-board variant can be chosen for the type; a type without a row leaves it.
    void EnableByType(int type);
    // The lists and caption of the type; offline the main-board variant can always be chosen.
    void ShowType(int type, int mode);
    // Both variants are set before a layout reads them, without laying out for either alone.
    void Show(const deviceConfiguration& dev);

private:
    Ui::MainWindow& ui;
};
