/*
 * Edits tab, caret-line and print settings on members of the page and moves them to the editor
 * settings at Apply. The constructor copies the stored values and builds the controls, and
 * OnInitDialog shows the copies in them, so it depends on the control pointers being set by then.
 * Tab width, caret colour and transparency flow back into their members as the user changes them,
 * while the check boxes are read in OnApply.
 */
#include "options/PageGeneral.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "options/ColourPicker.h"
#include "options/NumberEdit.h"
#include "options/OptionsHost.h"
#include "options/PageControls.h"
#include "text/document/EditorSettings.h"
#include "text/document/SettingRanges.h"

namespace {
constexpr int kTabWidthDigits = 3;
}  // namespace

CPageGeneral::CPageGeneral(COptionsHost& host)
    : CPropertyPage(QStringLiteral("General Settings"), kDialogId), m_host(host) {
    const CEditorSettings& settings = host.GetEditorSettings();
    const ViewSettings& view = settings.GetViewSettings();
    m_nTabAsSpaces = view.TabAsSpaces;
    m_nTabGuides = view.TabGuides;
    m_nTabWidth = view.TabWidth;
    m_crCaretLine = view.CaretLineColour;
    m_nCaretLineTransparency = view.CaretLineTransparency;
    const PrintOptions& print = settings.GetPrintOptions();
    m_nPrintHeader = print.header ? 1 : 0;
    m_nPrintFooter = print.footer ? 1 : 0;
    m_nPrintLineNumbers = print.lineNumbers ? 1 : 0;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTabsGroup());
    layout->addWidget(CreateCaretLineGroup());
    layout->addWidget(CreatePrintGroup());
    layout->addStretch();
    // This has to follow the three Create calls, which set these pointers. The Tab key goes from
    // the tabs group to the print switches and then to the caret line, although the caret-line
    // group stands above the print group.
    options::SetTabOrder({m_wndTabAsSpaces, m_wndTabGuides, m_wndTabWidth, m_wndPrintHeader, m_wndPrintFooter,
                          m_wndPrintLineNumbers, m_wndCaretLineColour, m_wndTransparency});
}

QWidget* CPageGeneral::CreateTabsGroup() {
    auto* group = new QGroupBox(QStringLiteral("Tabs"));
    auto* layout = new QFormLayout(group);
    // The callback just marks the page as changed; the box's state reaches m_nTabAsSpaces in
    // OnApply.
    m_wndTabAsSpaces =
        options::AddCheckBox(*layout, QStringLiteral("Tabs As Spaces"), 3022, [this] { SetModified(); });
    m_wndTabGuides =
        options::AddCheckBox(*layout, QStringLiteral("Tab Guides"), 3023, [this] { SetModified(); });
    m_wndTabWidth = new CNumberEdit(kTabWidthRange.max, kTabWidthDigits);
    options::AddLabelled(*layout, QStringLiteral("Tab Width:"), m_wndTabWidth, 3024);
    // The member is updated at the edit itself, so OnApply uses m_nTabWidth without reading the
    // field again.
    connect(m_wndTabWidth, &CNumberEdit::valueEdited, this, [this](int value) {
        m_nTabWidth = value;
        SetModified();
    });
    return group;
}

QWidget* CPageGeneral::CreateCaretLineGroup() {
    auto* group = new QGroupBox(QStringLiteral("Caret Line"));
    auto* layout = new QFormLayout(group);
    // The picker is given a function for running its dialog, which sends it through the host.
    m_wndCaretLineColour = new CColourPicker([this](QDialog& dialog) { return m_host.RunDialog(dialog); });
    options::AddLabelled(*layout, QStringLiteral("Caret Line Color:"), m_wndCaretLineColour, 3026);
    connect(m_wndCaretLineColour, &CColourPicker::colourPicked, this, [this](std::uint32_t colour) {
        m_crCaretLine = colour;
        SetModified();
    });
    m_wndTransparency = new QSlider(Qt::Horizontal);
    m_wndTransparency->setTickPosition(QSlider::NoTicks);
    options::AddLabelled(*layout, QStringLiteral("Transparency:"), m_wndTransparency, 1033);
    // QSlider sends valueChanged for moves made by code as well as by the user, so code that loads
    // the slider has to block it.
    connect(m_wndTransparency, &QSlider::valueChanged, this, [this](int value) {
        m_nCaretLineTransparency = value;
        SetModified();
    });
    return group;
}

QWidget* CPageGeneral::CreatePrintGroup() {
    auto* group = new QGroupBox(QStringLiteral("Print Settings"));
    auto* layout = new QFormLayout(group);
    m_wndPrintHeader =
        options::AddCheckBox(*layout, QStringLiteral("Print Header"), 3027, [this] { SetModified(); });
    m_wndPrintFooter =
        options::AddCheckBox(*layout, QStringLiteral("Print Footer"), 3028, [this] { SetModified(); });
    m_wndPrintLineNumbers =
        options::AddCheckBox(*layout, QStringLiteral("Print Line Numbers"), 3029, [this] { SetModified(); });
    return group;
}

void CPageGeneral::OnInitDialog() {
    m_wndCaretLineColour->SetColour(m_crCaretLine);
    // The default offered is the theme's background colour for text fields, taken from the palette
    // at this moment.
    m_wndCaretLineColour->SetDefaultColour(CColourPicker::FromQColor(palette().color(QPalette::Base)));
    {
        // Without the blocker the valueChanged handler could run while the slider is loaded:
        // setRange may move the slider, and the handler would then overwrite
        // m_nCaretLineTransparency before setValue reads it. A stored value outside the range puts
        // the slider at the nearest limit but leaves the member unchanged.
        const QSignalBlocker blocker(m_wndTransparency);
        // The range comes before the value because QSlider clamps to its current range. A new
        // slider runs from 0 to 99, so a larger value set first would be cut to 99.
        m_wndTransparency->setRange(kCaretLineTransparencyRange.min, kCaretLineTransparencyRange.max);
        m_wndTransparency->setValue(m_nCaretLineTransparency);
    }
    // Any non-zero number counts as on. A stored TabAsSpaces of 4 shows a ticked box, and OnApply
    // writes it back as 1.
    m_wndTabAsSpaces->setChecked(m_nTabAsSpaces != 0);
    m_wndTabGuides->setChecked(m_nTabGuides != 0);
    m_wndPrintHeader->setChecked(m_nPrintHeader != 0);
    m_wndPrintFooter->setChecked(m_nPrintFooter != 0);
    m_wndPrintLineNumbers->setChecked(m_nPrintLineNumbers != 0);
    m_wndTabWidth->SetValue(m_nTabWidth);
}

bool CPageGeneral::OnApply() {
    m_nTabAsSpaces = m_wndTabAsSpaces->isChecked() ? 1 : 0;
    m_nTabGuides = m_wndTabGuides->isChecked() ? 1 : 0;
    m_nPrintHeader = m_wndPrintHeader->isChecked() ? 1 : 0;
    m_nPrintFooter = m_wndPrintFooter->isChecked() ? 1 : 0;
    m_nPrintLineNumbers = m_wndPrintLineNumbers->isChecked() ? 1 : 0;

    CEditorSettings& settings = m_host.GetEditorSettings();
    // Work starts from a copy taken now, not in the constructor, so fields this page does not
    // edit, such as LargeTBIcons, keep what another page may have stored in the meantime.
    ViewSettings view = settings.GetViewSettings();
    view.CaretLineColour = m_crCaretLine;
    view.CaretLineTransparency = m_nCaretLineTransparency;
    view.TabAsSpaces = m_nTabAsSpaces;
    view.TabGuides = m_nTabGuides;
    view.TabWidth = m_nTabWidth;
    settings.SetViewSettings(view);
    settings.SetPrintSwitches(m_nPrintHeader != 0, m_nPrintFooter != 0, m_nPrintLineNumbers != 0);

    // The views are given the settings as read back after storing, not the local copy.
    m_host.ApplyTabSettings(settings.GetViewSettings());
    return true;
}
