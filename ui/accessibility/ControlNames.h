#pragma once
// The names and descriptions a screen reader gives the controls of the three windows, in Japanese like
// their captions. Each window calls its function once its controls are built; a control's visible text
// stays its name wherever that text is what the reader must hear.

class QDialog;
class QMainWindow;

void NameCalculatorControls(QMainWindow* window);
void NameOptionsControls(QDialog* dialog);
void NameAboutControls(QDialog* dialog);
