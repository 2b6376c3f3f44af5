/*
 * Writes the enabled state every time, but check and text just when a handler set them.
 */
#include "framework/CmdUI.h"

#include <QAction>

void CCmdUI::ApplyTo(QAction& action) const {
    action.setEnabled(m_bEnabled);
    if (m_nCheck) {
        action.setCheckable(true);
        action.setChecked(*m_nCheck != 0);
    }
    if (m_strText) action.setText(*m_strText);
}
