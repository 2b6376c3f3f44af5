/*
 * Keeps a dialog's geometry as the bytes Qt's saveGeometry produces. The value name is fixed, so
 * two dialogs need two sections.
 */
#include "common/DialogPlacement.h"

#include <QWidget>

#include "common/Registry.h"

namespace {
const QString kPlacementValue = QStringLiteral("Placement");
}

bool RestoreDialogPlacement(QWidget& dialog, const QString& section) {
    const QByteArray placement = common::CRegistryManager().GetProfileBinary(section, kPlacementValue);
    // restoreGeometry returns false itself for bytes it does not recognise.
    return !placement.isEmpty() && dialog.restoreGeometry(placement);
}

void SaveDialogPlacement(const QWidget& dialog, const QString& section) {
    common::CRegistryManager().WriteProfileBinary(section, kPlacementValue, dialog.saveGeometry());
}
