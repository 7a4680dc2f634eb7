#pragma once
// What assistive technology sees of the composite controls. A spin edit is one spin box
// (its label as name, its hint as description, a value interface and its text, to read and
// to edit; its arrow buttons are not in the tree). A drop-down list is read as the toolkit's
// own lists are: its name is the chosen item, its label is told by the labelled-by relation
// (the label beside it whose caption it was named by), its hint is the description, and its
// items mark the chosen one selected. Setting a value, a text or an item through either
// behaves as the user's change.
namespace roder {

// Installs the interfaces (once per program); the controls call it when they are made.
void InstallAccessibleControls();

} // namespace roder
