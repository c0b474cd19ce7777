#pragma once
class QCoreApplication;
class QTranslator;

// Every caption of Korvane is Japanese, so Qt's own texts (the console's context menu, the colour picker,
// the message box's buttons) are shown in Japanese too, whatever the user's locale. Returns the installed
// translator, owned by app, or nullptr where Qt's Japanese catalogue is not installed.
QTranslator* InstallQtJapanese(QCoreApplication& app);
