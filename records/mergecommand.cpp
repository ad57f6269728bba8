#include "records/mergecommand.h"

#include "board/frmMain.h"

namespace tarvu {

void mergeFromFolder(frmMain& main, MergeSource source, QWidget* parent) {
    Q_UNUSED(main);
    Q_UNUSED(source);
    Q_UNUSED(parent);
}

} // namespace tarvu
