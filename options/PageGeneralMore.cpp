/*
 * Holds three independent options as 0 or 1 members, which the button handlers keep current and
 * OnApply stores. Undo reset and icon size go to the editor settings. The context menu entry lives
 * in two places, a value under the classes root and a desktop entry, and ApplyContextMenuEntry
 * changes the value first and the desktop entry second. ReadContextMenuValue decides both what the
 * page shows at first and whether Apply may touch the entry.
 */
#include "options/PageGeneralMore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

#include "common/Registry.h"
#include "options/FileManagerEntry.h"
#include "options/OptionsHost.h"
#include "options/PageControls.h"
#include "platform/MessageBox.h"
#include "text/document/EditorSettings.h"

// This text has to stay within kMaxHandlerLength. A longer one would be refused by
// ReadContextMenuValue after it was written, and the entry could then no longer be switched.
const char* const CPageGeneralMore::kContextMenuHandler = SCRIVORA_CONTEXT_MENU_HANDLER;

namespace {

// The limit is inclusive: a value of 99 characters is accepted, one of 100 is treated like a
// missing key.
constexpr qsizetype kMaxHandlerLength = 99;

QString ContextMenuKey() {
    return QString::fromLatin1(CPageGeneralMore::kContextMenuKey);
}

// The entry's value; nullopt when the key is missing (the entry cannot be switched) or the value
// is longer than the handler ever writes.
std::optional<QString> ReadContextMenuValue() {
    const common::CRegistryManager classes(common::RegistryRoot::ClassesRoot);
    // Presence is tested apart from the text because an empty value has a meaning of its own: the
    // entry exists and is off.
    if (!classes.HasValue(ContextMenuKey(), {})) return std::nullopt;
    const QString value = classes.GetProfileString(ContextMenuKey(), {});
    if (value.size() > kMaxHandlerLength) return std::nullopt;
    return value;
}

void ReportEntryFailure(const QString& action, const QString& error) {
    // The three texts are filled in by one arg call, so a percent sign in the path or the error is
    // not taken for a place marker. The action is a bare verb, as in "Could not write", then the
    // path, a colon and the error.
    const QString text =
        QStringLiteral("Could not %1 %2: %3").arg(action, options::FileManagerEntryPath(), error);
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

CPageGeneralMore::CPageGeneralMore(COptionsHost& host)
    : CPropertyPage(QStringLiteral("General Settings More"), kDialogId), m_host(host) {
    // With no usable value the member keeps its initial 0, so the box starts unticked, the same as
    // for an entry that is off.
    if (const std::optional<QString> value = ReadContextMenuValue())
        m_nExplorerMenu = value->isEmpty() ? 0 : 1;
    const CEditorSettings& settings = host.GetEditorSettings();
    m_nResetUndoOnSave = settings.GetResetUndoOnSave() ? 1 : 0;
    m_nLargeToolbarIcons = settings.GetViewSettings().LargeTBIcons;

    auto* fileManager = new QGroupBox(QStringLiteral("File Manager"));
    // Shown on two lines; a screen reader reads it as one sentence.
    const QString entryText = QStringLiteral(
        "Check this box to add the Scrivora Code Editor shortcut to the File Manager context menu.  "
        "Uncheck this box to remove it.");
    m_wndExplorerMenu = new QCheckBox(
        QString(entryText).replace(QStringLiteral("the File Manager"), QStringLiteral("the\nFile Manager")));
    m_wndExplorerMenu->setAccessibleName(entryText);
    options::SetControlId(*m_wndExplorerMenu, 1008);
    (new QVBoxLayout(fileManager))->addWidget(m_wndExplorerMenu);

    auto* edit = new QGroupBox(QStringLiteral("Edit Settings"));
    m_wndResetUndo = new QCheckBox(QStringLiteral("Reset undo history after saving a document."));
    options::SetControlId(*m_wndResetUndo, 1034);
    (new QVBoxLayout(edit))->addWidget(m_wndResetUndo);

    auto* icons = new QGroupBox(QStringLiteral("Select toolbar icon size"));
    auto* iconsLayout = new QVBoxLayout(icons);
    m_wndLargeIcons = new QRadioButton(QStringLiteral("Large icons"));
    options::SetControlId(*m_wndLargeIcons, 1900);
    m_wndSmallIcons = new QRadioButton(QStringLiteral("Small icons"));
    options::SetControlId(*m_wndSmallIcons, 1901);
    iconsLayout->addWidget(m_wndLargeIcons);
    iconsLayout->addWidget(m_wndSmallIcons);
    iconsLayout->addWidget(
        new QLabel(QStringLiteral("This option requires a restart before it will take effect.")));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileManager);
    layout->addWidget(edit);
    layout->addWidget(icons);
    layout->addStretch();

    // The values follow the buttons' state, not clicks: a screen reader toggles a button without
    // one. A click on the size already chosen still counts as a change.
    connect(m_wndExplorerMenu, &QCheckBox::toggled, this, [this](bool on) {
        m_nExplorerMenu = on ? 1 : 0;
        SetModified();
    });
    connect(m_wndResetUndo, &QCheckBox::toggled, this, [this](bool on) {
        m_nResetUndoOnSave = on ? 1 : 0;
        SetModified();
    });
    // Both buttons sit in the same group box, where Qt makes radio buttons exclude each other.
    for (QRadioButton* size : {m_wndLargeIcons, m_wndSmallIcons}) {
        connect(size, &QRadioButton::toggled, this, [this, size](bool on) {
            // Choosing one size also turns the other button off, which sends a toggled signal too.
            // Only the button that went on names the new size, so the other signal is dropped.
            if (!on) return;
            m_nLargeToolbarIcons = size == m_wndLargeIcons ? 1 : 0;
            SetModified();
        });
        connect(size, &QRadioButton::clicked, this, [this] { SetModified(); });
    }
}

// Exactly 1 selects large icons; any other stored number selects small ones. Setting a button that
// changes state runs the toggled handlers from the constructor, so these members end up as 0 or 1.
void CPageGeneralMore::OnInitDialog() {
    m_wndExplorerMenu->setChecked(m_nExplorerMenu != 0);
    m_wndResetUndo->setChecked(m_nResetUndoOnSave != 0);
    (m_nLargeToolbarIcons == 1 ? m_wndLargeIcons : m_wndSmallIcons)->setChecked(true);
}

void CPageGeneralMore::InstallContextMenuKey() {
    const common::CRegistryManager classes(common::RegistryRoot::ClassesRoot);
    // The order of the tests matters: a writable classes root ends the method at once, and file
    // creation is tried only when it is not writable.
    if (classes.IsWritable() || !common::CreateClassesRootFile()) return;
    // An empty value creates the key in the off state. A value that is already there is kept, and
    // Sync runs only after a successful write.
    if (!classes.HasValue(ContextMenuKey(), {}) && classes.WriteProfileString(ContextMenuKey(), {}, {}))
        classes.Sync();
}

// The entry can be switched only where its key exists (the handler's installation makes it); its
// value says whether the entry is on, and the desktop entry follows it.
void CPageGeneralMore::ApplyContextMenuEntry() {
    // The value is read again here because the key may have appeared or gone since the constructor
    // looked.
    const std::optional<QString> value = ReadContextMenuValue();
    if (!value) return;
    const common::CRegistryManager classes(common::RegistryRoot::ClassesRoot);
    QString error;
    if (m_nExplorerMenu == 0) {
        // If the value cannot be written, the method stops before the desktop entry is touched, so
        // the two do not drift apart. The same holds for switching on below.
        if (!classes.WriteProfileString(ContextMenuKey(), {}, {})) return;
        classes.Sync();
        if (!options::RemoveFileManagerEntry(&error)) ReportEntryFailure(QStringLiteral("remove"), error);
        return;
    }
    // A value that is already filled in is left as it stands, even if it differs from
    // kContextMenuHandler.
    if (value->isEmpty()) {
        if (!classes.WriteProfileString(ContextMenuKey(), {}, QString::fromLatin1(kContextMenuHandler)))
            return;
        classes.Sync();
    }
    // The desktop entry is written at each Apply with the box ticked, even when the value was
    // already set, so it takes on the path of the program now running.
    if (!options::WriteFileManagerEntry(QCoreApplication::applicationFilePath(), &error))
        ReportEntryFailure(QStringLiteral("write"), error);
}

// Trouble with the context menu entry does not hold back the other two options: they are stored in
// any case, and the result is true.
bool CPageGeneralMore::OnApply() {
    ApplyContextMenuEntry();
    CEditorSettings& settings = m_host.GetEditorSettings();
    settings.SetResetUndoOnSave(m_nResetUndoOnSave != 0);
    // The other view settings come from a copy taken now, so tab and caret-line values stored by
    // another page are not overwritten with old ones.
    ViewSettings view = settings.GetViewSettings();
    view.LargeTBIcons = m_nLargeToolbarIcons;
    settings.SetViewSettings(view);
    return true;
}
