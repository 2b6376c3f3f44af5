/*
 * Builds a dialog with two path fields, fills them from the stored settings and ends with Compare
 * only when both paths pass IsComparableFile. The fields' text is mirrored into two strings
 * through textChanged, and validation and the getters read those strings. Two process-wide hooks
 * can stand in for the modal loop and the file picker. Compare and Close both end in done, which
 * stores the placement; only Compare stores the paths.
 */
#include "compareui/BRCompareDlg.h"

#include "common/DialogDefaults.h"
#include "common/FileFilters.h"
#include "common/NamedControl.h"
#include "common/Registry.h"
#include "compareui/ComparableFile.h"
#include "platform/MessageBox.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSettingsSection = QStringLiteral("Settings");
const QString kFirstFileValue = QStringLiteral("CompareFirstFile");
const QString kSecondFileValue = QStringLiteral("CompareSecondFile");
const QString kPlacementSection = QStringLiteral("CompareDialog");
const QString kPlacementValue = QStringLiteral("Placement");
constexpr const char* kMessageCaption = "Compare";
constexpr int kInitialWidth = 460;

// A static inside the function is built on first use, so a hook can be installed even during
// static initialisation. An empty function means the default behaviour; the same holds for
// Chooser.
CBRCompareDlg::ModalRunner& Runner() {
    static CBRCompareDlg::ModalRunner runner;
    return runner;
}

CBRCompareDlg::FileChooser& Chooser() {
    static CBRCompareDlg::FileChooser chooser;
    return chooser;
}

QString ChooseFileToOpen() {
    QFileDialog dialog(nullptr);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(common::BuildQtFileDialogFilters());
    dialog.setDefaultSuffix(common::GetDefaultExtension());
    // Cancelling gives an empty path, which Browse takes as "leave the field alone".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

CBRCompareDlg::CBRCompareDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Compare Files"));
    setSizeGripEnabled(true);
    // The order matters: OnInitDialog writes to the edits, and its text reaches the path strings
    // only through the connections made in CreateControls.
    CreateControls();
    OnInitDialog();
}

CBRCompareDlg::~CBRCompareDlg() = default;

CBRCompareDlg::ModalRunner CBRCompareDlg::SetModalRunner(ModalRunner runner) {
    // Returning the old runner lets a caller put it back afterwards; installing an empty one
    // brings back exec.
    return std::exchange(Runner(), std::move(runner));
}

CBRCompareDlg::FileChooser CBRCompareDlg::SetFileChooser(FileChooser chooser) {
    return std::exchange(Chooser(), std::move(chooser));
}

int CBRCompareDlg::DoModal() {
    return Runner() ? Runner()(*this) : exec();
}

// Edit boxes stretch with the width; the buttons keep their distance from the right edge.
void CBRCompareDlg::CreateControls() {
    auto* firstLabel = new QLabel(QStringLiteral("First File:"), this);
    m_editFirst = new QLineEdit(this);
    m_btnBrowseFirst = new QPushButton(QStringLiteral("..."), this);
    auto* secondLabel = new QLabel(QStringLiteral("Second File:"), this);
    m_editSecond = new QLineEdit(this);
    m_btnBrowseSecond = new QPushButton(QStringLiteral("..."), this);
    m_btnCompare = new QPushButton(QStringLiteral("&Compare"), this);
    m_btnClose = new QPushButton(QStringLiteral("C&lose"), this);
    // Makes Enter in a path field act as Compare.
    m_btnCompare->setDefault(true);
    common::NameAfterLabel(*firstLabel, *m_editFirst);
    common::NameAfterLabel(*secondLabel, *m_editSecond);
    // The buttons show only "...": a screen reader says what they browse for.
    m_btnBrowseFirst->setAccessibleName(QStringLiteral("Browse for the first file"));
    m_btnBrowseSecond->setAccessibleName(QStringLiteral("Browse for the second file"));

    auto* grid = new QGridLayout;
    // The labels span both columns, so their width does not widen the narrow browse column.
    grid->addWidget(firstLabel, 0, 0, 1, 2);
    grid->addWidget(m_editFirst, 1, 0);
    grid->addWidget(m_btnBrowseFirst, 1, 1);
    grid->addWidget(secondLabel, 2, 0, 1, 2);
    grid->addWidget(m_editSecond, 3, 0);
    grid->addWidget(m_btnBrowseSecond, 3, 1);
    // Column 0 takes all the extra width, so the browse buttons keep their size.
    grid->setColumnStretch(0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnCompare);
    buttons->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // Extra height collects here, between the fields and the bottom buttons.
    layout->addStretch(1);
    layout->addLayout(buttons);

    // textChanged fires for setText as well as for typing, so stored paths, browsed paths and
    // typed ones all reach the string.
    connect(m_editFirst, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_strFirstFile = text; });
    connect(m_editSecond, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_strSecondFile = text; });
    connect(m_btnBrowseFirst, &QPushButton::clicked, this, [this] { Browse(m_editFirst); });
    connect(m_btnBrowseSecond, &QPushButton::clicked, this, [this] { Browse(m_editSecond); });
    // accept is virtual, so the click runs the checks in the override below. reject is not
    // overridden and skips them.
    connect(m_btnCompare, &QPushButton::clicked, this, &CBRCompareDlg::accept);
    connect(m_btnClose, &QPushButton::clicked, this, &CBRCompareDlg::reject);
}

void CBRCompareDlg::OnInitDialog() {
    // The default size is set first so that it stands when no placement is stored; restoreGeometry
    // replaces it otherwise.
    resize(kInitialWidth, sizeHint().height());
    const common::CRegistryManager reg;
    const QByteArray placement = reg.GetProfileBinary(kPlacementSection, kPlacementValue);
    if (!placement.isEmpty()) restoreGeometry(placement);
    const QString first = reg.GetProfileString(kSettingsSection, kFirstFileValue);
    const QString second = reg.GetProfileString(kSettingsSection, kSecondFileValue);
    if (!first.isEmpty()) m_editFirst->setText(first);
    if (!second.isEmpty()) m_editSecond->setText(second);
}

void CBRCompareDlg::Browse(QLineEdit* edit) {
    const QString path = Chooser() ? Chooser()() : ChooseFileToOpen();
    if (!path.isEmpty()) edit->setText(path);
}

// Checks the first file completely before the second, so the user gets one message at a time: with
// both fields empty, only the first is asked for.
QString CBRCompareDlg::ValidationMessage() const {
    if (m_strFirstFile.isEmpty()) return QStringLiteral("Please select a file to compare");
    if (!compareui::IsComparableFile(m_strFirstFile))
        return QStringLiteral("File does not exist. Please select a file to compare");
    if (m_strSecondFile.isEmpty()) return QStringLiteral("Please select a second file to compare");
    if (!compareui::IsComparableFile(m_strSecondFile))
        return QStringLiteral("The second file does not exist. Please select a second file to compare");
    return {};
}

void CBRCompareDlg::accept() {
    const QString message = ValidationMessage();
    // Returning without calling the base class keeps the dialog open, and the stored pair is left
    // as it was.
    if (!message.isEmpty()) {
        platform::MessageBox(message.toStdString(), kMessageCaption, platform::MB_OK);
        return;
    }
    const common::CRegistryManager reg;
    // Reached only after both paths have passed, so a refused or abandoned pair never replaces the
    // stored one.
    reg.WriteProfileString(kSettingsSection, kFirstFileValue, m_editFirst->text());
    reg.WriteProfileString(kSettingsSection, kSecondFileValue, m_editSecond->text());
    // The base class calls the virtual done with Accepted, which stores the placement before the
    // dialog closes.
    QDialog::accept();
}

// The placement is kept however the dialog ends.
void CBRCompareDlg::done(int result) {
    // Runs before the base class hides the dialog, so the geometry is read while the window is
    // still up. The base accept and reject both come through here, which covers Escape and the
    // window's close button.
    common::CRegistryManager().WriteProfileBinary(kPlacementSection, kPlacementValue, saveGeometry());
    QDialog::done(result);
}
