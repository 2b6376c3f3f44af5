/*
 * Loads and saves the four customised parts as one unit, and joins the load errors of tools,
 * shortcuts and toolbars into lines.
 */
#include "customize/Customization.h"

#include <QStringList>

void CCustomization::Load() {
    m_tools.Load();
    m_shortcuts.Load();
    m_toolbars.Load();
    m_presentation.Load();
}

bool CCustomization::Save() const {
    bool saved = m_tools.Save();
    // Unlike &&, &= still calls Save when an earlier part failed, so the remaining parts are
    // written anyway.
    saved &= m_shortcuts.Save();
    saved &= m_toolbars.Save();
    saved &= m_presentation.Save();
    return saved;
}

QString CCustomization::LoadErrors() const {
    QStringList errors;
    for (const QString& error : {m_tools.LoadError(), m_shortcuts.LoadError(), m_toolbars.LoadError()}) {
        if (!error.isEmpty()) errors << error;
    }
    return errors.join(u'\n');
}
