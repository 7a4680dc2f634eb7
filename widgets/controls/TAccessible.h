#pragma once
// What assistive technology sees of the composite controls. A spin edit is one spin box
// (its label as name, its hint as description, a value interface; its arrow buttons are not
// in the tree), and a drop-down list is named by its label (its hint without one) and has
// its current item as value. Setting a value through either behaves as the user's change.
namespace roder {

// Installs the interfaces (once per program); the controls call it when they are made.
void InstallAccessibleControls();

} // namespace roder
