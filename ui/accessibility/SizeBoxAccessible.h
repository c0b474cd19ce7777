#pragma once
// A size box of the options dialog read as a spin box: its text, which the user edits, and its number as a
// value that readers are told of whenever the spinner's keys or typing change it.

class QAccessibleInterface;
class QLineEdit;
class QObject;

// Gives the box the spin box's interface; call before a reader first asks for it.
void ReadAsSpinBox(QLineEdit* box);

// The interface of a box given it, for the program's accessibility factory; nullptr for any other object.
QAccessibleInterface* SizeBoxInterface(QObject* object);
