/*
 * Edits lexer colours in a private definition list and saves the changed ones at Apply. Choosing a
 * file type fills the style list, choosing a style loads its two colours into the pickers and the
 * sample, and a picked colour goes back into the list through OnColourPicked. Both visible lists
 * are sorted, so a row number is never used as an index: the items carry the definition or style
 * index as data. m_nCurrentDefinition ties the steps together and stays -1 until a file type has
 * been loaded.
 */
#include "options/PageSyntaxColour.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QStringList>

#include "options/ColourPicker.h"
#include "options/OptionsHost.h"
#include "options/PageControls.h"
#include "options/SampleWnd.h"
#include "platform/MessageBox.h"

namespace {

// The pickers' "Default" entries: black text on the window colour.
constexpr std::uint32_t kDefaultForeground = 0x000000;
constexpr std::uint32_t kDefaultBackground = 0xFFFFFF;

// An invalid QVariant, as an empty combo box returns, would convert to 0, which is a real index.
// It becomes -1 instead, so callers can tell that nothing is chosen.
int ItemIndex(const QVariant& data) {
    return data.isValid() ? data.toInt() : -1;
}

}  // namespace

CPageSyntaxColour::CPageSyntaxColour(COptionsHost& host)
    : CPropertyPage(QStringLiteral("Syntax Coloring"), kDialogId), m_host(host) {
    const auto runner = [this](QDialog& dialog) { return m_host.RunDialog(dialog); };
    m_wndFileType = new QComboBox;
    m_wndStyles = new QListWidget;
    m_wndStyles->setSortingEnabled(true);
    m_wndStyles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndForeground = new CColourPicker(runner);
    m_wndForeground->SetDefaultColour(kDefaultForeground);
    m_wndBackground = new CColourPicker(runner);
    m_wndBackground->SetDefaultColour(kDefaultBackground);
    m_wndSample = new CSampleWnd;

    const struct {
        const char* text;
        int labelId;
        QWidget* field;
        int fieldId;
    } kFields[] = {{"File Type:", 1022, m_wndFileType, 1012},
                   {"Styles:", 1023, m_wndStyles, 3019},
                   {"Fore Color:", 1024, m_wndForeground, 3020},
                   {"Back Color:", 1025, m_wndBackground, 3021}};
    // The labels are collected in table order, and the grid below picks them by position: 0 file
    // type, 1 styles, 2 fore colour, 3 back colour. Reordering kFields would put the captions
    // beside the wrong fields.
    for (const auto& f : kFields) {
        QLabel* label = options::BuddyLabel(QString::fromLatin1(f.text), f.field);
        options::SetControlId(*label, f.labelId);
        options::SetControlId(*f.field, f.fieldId);
        m_labels << label;
    }
    options::SetControlId(*m_wndSample, 3030);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_labels[0], 0, 0);
    grid->addWidget(m_wndFileType, 0, 1, 1, 2);
    grid->addWidget(m_labels[1], 1, 0, 1, 2);
    // The style list spans rows 2 to 6, and row 6 takes the spare height. The pickers in rows 3
    // and 5 therefore stay near the top while the list grows.
    grid->addWidget(m_wndStyles, 2, 0, 5, 2);
    grid->addWidget(m_labels[2], 2, 2);
    grid->addWidget(m_wndForeground, 3, 2);
    grid->addWidget(m_labels[3], 4, 2);
    grid->addWidget(m_wndBackground, 5, 2);
    grid->setRowStretch(6, 1);
    grid->addWidget(m_wndSample, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);

    connect(m_wndFileType, &QComboBox::currentIndexChanged, this, &CPageSyntaxColour::FillStyleList);
    connect(m_wndStyles, &QListWidget::itemSelectionChanged, this, &CPageSyntaxColour::ShowSelectedStyle);
    connect(m_wndForeground, &CColourPicker::colourPicked, this,
            [this](std::uint32_t colour) { OnColourPicked(true, colour); });
    connect(m_wndBackground, &CColourPicker::colourPicked, this,
            [this](std::uint32_t colour) { OnColourPicked(false, colour); });
}

void CPageSyntaxColour::OnInitDialog() {
    m_definitions.LoadAll(m_host.GetLexerFolder());
    // With no definitions the page is greyed out and m_nCurrentDefinition stays -1, at which
    // ShowSelectedStyle returns at once.
    if (m_definitions.GetCount() == 0) {
        DisableControls();
        return;
    }
    // The first item added to an empty combo box becomes current and would set off FillStyleList
    // before the box is complete and sorted. Signals are blocked, and the call at the end fills
    // the list once.
    const QSignalBlocker blocker(m_wndFileType);
    for (int i = 0; i < static_cast<int>(m_definitions.GetCount()); ++i) {
        const CLexerDefinition definition = m_definitions.GetDefinition(i);
        // The index i is stored because skipping and sorting break the match with rows. Given
        // "XML" at 0, a definition not from a file at 1 and "C" at 2, row 0 shows "C" with data 2
        // and row 1 shows "XML" with data 0.
        if (definition.IsFromFile()) m_wndFileType->addItem(definition.GetMenuName(), i);
    }
    m_wndFileType->model()->sort(0);
    // The current item moves along with the sort, so the top row has to be chosen explicitly.
    m_wndFileType->setCurrentIndex(0);
    FillStyleList();
}

void CPageSyntaxColour::DisableControls() {
    for (QWidget* control : std::initializer_list<QWidget*>{m_wndFileType, m_wndStyles, m_wndForeground,
                                                            m_wndBackground, m_wndSample})
        control->setEnabled(false);
    for (QLabel* label : m_labels) label->setEnabled(false);
}

void CPageSyntaxColour::FillStyleList() {
    const int index = ItemIndex(m_wndFileType->currentData());
    // Clearing and refilling would otherwise send selection changes while the list is half built.
    // The block covers m_wndStyles alone, so the closing ShowSelectedStyle still updates the
    // pickers and the sample.
    const QSignalBlocker blocker(m_wndStyles);
    m_wndStyles->clear();
    if (m_definitions.GetCount() == 0 || index < 0) return;
    const CLexerDefinition definition = m_definitions.GetDefinition(index);
    m_nCurrentDefinition = index;
    for (int i = 0; i < definition.GetStyleCount(); ++i) {
        auto* item = new QListWidgetItem(definition.GetStyle(i).name);
        // The style index is set before the item joins the list, because sorting may place it at
        // any row.
        item->setData(Qt::UserRole, i);
        m_wndStyles->addItem(item);
    }
    m_wndStyles->setCurrentRow(0);
    ShowSelectedStyle();
}

int CPageSyntaxColour::SelectedStyle() const {
    const QList<QListWidgetItem*> selected = m_wndStyles->selectedItems();
    return selected.isEmpty() ? -1 : ItemIndex(selected.first()->data(Qt::UserRole));
}

void CPageSyntaxColour::ShowSelectedStyle() {
    if (m_nCurrentDefinition < 0) return;
    const CLexerDefinition definition = m_definitions.GetDefinition(m_nCurrentDefinition);
    const int index = SelectedStyle();
    // Guards against a style index beyond the end of the current definition.
    if (index >= definition.GetStyleCount()) return;
    const CLexerStyle style = definition.GetStyle(index);
    m_wndForeground->SetColour(style.foreground);
    m_wndBackground->SetColour(style.background);
    m_wndSample->SetColours(style.foreground, style.background);
}

void CPageSyntaxColour::OnColourPicked(bool foreground, std::uint32_t colour) {
    if (foreground)
        m_wndSample->SetForeground(colour);
    else
        m_wndSample->SetColours(m_wndSample->GetForeground(), colour);
    // The change is made on a local definition and takes effect in the list through SetDefinition;
    // without that call OnApply would not find it. With no style selected just the sample changes.
    CLexerDefinition definition = m_definitions.GetDefinition(m_nCurrentDefinition);
    const int index = SelectedStyle();
    if (index >= 0) {
        if (foreground)
            definition.SetStyleFore(index, colour);
        else
            definition.SetStyleBack(index, colour);
        m_definitions.SetDefinition(m_nCurrentDefinition, definition);
    }
    m_bModified = true;
    SetModified();
}

bool CPageSyntaxColour::OnApply() {
    // Nothing is scanned or saved unless a colour was picked since the last Apply.
    if (!m_bModified) return true;
    bool written = false;
    QStringList failures;
    for (int i = 0; i < static_cast<int>(m_definitions.GetCount()); ++i) {
        const CLexerDefinition definition = m_definitions.GetDefinition(i);
        if (!definition.IsChanged()) continue;
        const ColourSaveResult result = definition.SaveColours();
        // Saving goes on after a failure. If the second of three changed files fails, the other
        // two are still saved, the lexers are reloaded once and the message names one file.
        written = written || result.written;
        if (!result.ok) failures << QStringLiteral("%1: %2").arg(definition.GetPath(), result.error);
    }
    if (written) m_host.ReloadLexers(true);
    // The flag is cleared after failures too, so another Apply does nothing until a colour is
    // picked again.
    m_bModified = false;
    if (!failures.isEmpty()) {
        const QString text = QStringLiteral(
                                 "The colours could not be saved to these files; they keep their old "
                                 "colours:\n") +
                             failures.join(u'\n');
        platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
    }
    return true;
}
