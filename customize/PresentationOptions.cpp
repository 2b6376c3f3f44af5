/*
 * Stores the three presentation switches as integers in one settings section, where any value but
 * 0 reads back as on.
 */
#include "customize/PresentationOptions.h"

#include "common/Registry.h"

namespace {

const QString kSection = QStringLiteral("Presentation");
const QString kMenuIcons = QStringLiteral("MenuIcons");
const QString kScreenTips = QStringLiteral("ScreenTips");
const QString kShortcutsInScreenTips = QStringLiteral("ShortcutsInScreenTips");

}  // namespace

void CPresentationOptions::Load() {
    const common::CRegistryManager reg;
    // A fresh object supplies the fallback values, so the defaults are written down once, in the
    // class.
    const CPresentationOptions shipped;
    m_bMenuIcons = reg.GetProfileInt(kSection, kMenuIcons, shipped.m_bMenuIcons) != 0;
    m_bScreenTips = reg.GetProfileInt(kSection, kScreenTips, shipped.m_bScreenTips) != 0;
    m_bShortcutsInScreenTips =
        reg.GetProfileInt(kSection, kShortcutsInScreenTips, shipped.m_bShortcutsInScreenTips) != 0;
}

bool CPresentationOptions::Save() const {
    const common::CRegistryManager reg;
    bool saved = reg.WriteProfileInt(kSection, kMenuIcons, m_bMenuIcons);
    // The &= still carries out the later writes when an earlier one fails; the result is true if
    // all three succeed.
    saved &= reg.WriteProfileInt(kSection, kScreenTips, m_bScreenTips);
    saved &= reg.WriteProfileInt(kSection, kShortcutsInScreenTips, m_bShortcutsInScreenTips);
    return saved;
}
