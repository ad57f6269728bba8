#pragma once
#include <QString>

class QWidget;

namespace tarvu {
// Shows the help document in the program's own non-modal help window.
void showHelpWindow(QWidget* parent, const QString& appPath);
} // namespace tarvu
