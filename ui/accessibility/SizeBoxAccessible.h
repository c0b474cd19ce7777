#pragma once
// A size box of the options dialog read as a spin box: its text, which the user edits, and its number as a
// value that readers are told of whenever the spinner's keys or typing change it.

class QLineEdit;

// Gives the box the spin box's interface; call before a reader first asks for it.
void ReadAsSpinBox(QLineEdit* box);
