#pragma once
// The two record-merge buttons of the settings dialog.
#include "records/merge.h"

class QWidget;

namespace tarvu {
class frmMain;
// Asks for the folder, merges its record file into the local records, refreshes the main window's
// record panel and reports the result.
void mergeFromFolder(frmMain& main, MergeSource source, QWidget* parent);
} // namespace tarvu
