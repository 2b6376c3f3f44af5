/*
 * Shows the current colour as a swatch on a button and builds its menu once, in the constructor.
 * The three kinds of menu entry all end in Pick, which stores the colour through SetColour and
 * then emits colourPicked; SetColour called from outside changes the swatch without a signal.
 * Stored colours have red in the low byte while the palette table has it in the high one, so
 * values cross between them only as a QColor.
 */
#include "options/ColourPicker.h"

#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>
#include <array>

namespace {

constexpr int kSwatchSize = 14;
constexpr int kPaletteColumns = 8;

// The palette, as 0xRRGGBB from the top left, row by row.
constexpr std::array<std::uint32_t, 40> kPalette = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333, 0x800000, 0xFF6600,
    0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080, 0xFF0000, 0xFF9900, 0x99CC00, 0x339966,
    0x33CCCC, 0x3366FF, 0x800080, 0x999999, 0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF,
    0x993366, 0xC0C0C0, 0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
};

QIcon Swatch(const QColor& colour) {
    QPixmap pixmap(kSwatchSize, kSwatchSize);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The outline reaches one pixel beyond the given width and height, hence the - 1 to keep it
    // inside the pixmap.
    painter.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
    return QIcon(pixmap);
}

}  // namespace

CColourPicker::CColourPicker(DialogRunner runner, QWidget* parent)
    : QPushButton(parent), m_runner(std::move(runner)) {
    setIconSize(QSize(kSwatchSize * 3, kSwatchSize));
    // Enter in a dialog means its OK, never "open the palette" of a picker that once had the focus.
    setAutoDefault(false);
    BuildMenu();
    setMenu(m_wndMenu);
    UpdateSwatch();
}

// Red is the lowest byte: 0x003399FF gives red 0xFF, green 0x99 and blue 0x33.
QColor CColourPicker::ToQColor(COLORREF colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

CColourPicker::COLORREF CColourPicker::FromQColor(const QColor& colour) {
    return static_cast<COLORREF>(colour.red()) | (static_cast<COLORREF>(colour.green()) << 8) |
           (static_cast<COLORREF>(colour.blue()) << 16);
}

void CColourPicker::SetColour(COLORREF colour) {
    // The top byte is cleared, so GetColour returns the bare 0x00BBGGRR value.
    m_crColour = colour & 0xFFFFFF;
    UpdateSwatch();
}

// Changes only what the "Default" entry shows and picks; the current colour stays.
void CColourPicker::SetDefaultColour(COLORREF colour) {
    m_crDefault = colour & 0xFFFFFF;
    m_defaultAction->setIcon(Swatch(ToQColor(m_crDefault)));
}

void CColourPicker::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) UpdateSwatch();
}

void CColourPicker::UpdateSwatch() {
    const QColor colour = ToQColor(m_crColour);
    QPixmap pixmap(kSwatchSize * 3, kSwatchSize);
    // m_crColour is kept while disabled, and the change event brings its swatch back on enabling.
    // The tooltip names the colour in both states.
    pixmap.fill(isEnabled() ? colour : palette().color(QPalette::Disabled, QPalette::Button));
    QPainter painter(&pixmap);
    painter.setPen(isEnabled() ? Qt::black : Qt::gray);
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    painter.end();
    setIcon(QIcon(pixmap));
    setToolTip(colour.name().toUpper());
}

void CColourPicker::BuildMenu() {
    m_wndMenu = new QMenu(this);
    m_defaultAction = m_wndMenu->addAction(Swatch(ToQColor(m_crDefault)), QStringLiteral("Default"));
    m_defaultAction->setObjectName(QLatin1String(kDefaultName));
    // The default is read when the action fires, so a later SetDefaultColour takes effect without
    // rebuilding the menu.
    connect(m_defaultAction, &QAction::triggered, this, [this] { Pick(m_crDefault); });

    auto* grid = new QWidget(m_wndMenu);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        const QColor colour(QRgb(kPalette[i]));
        auto* button = new QToolButton(grid);
        button->setIcon(Swatch(colour));
        button->setAutoRaise(true);
        button->setObjectName(colour.name().toUpper());
        button->setAccessibleName(colour.name().toUpper());
        button->setToolTip(colour.name().toUpper());
        connect(button, &QToolButton::clicked, this, [this, colour] {
            // A click on a widget inside the menu does not close it as a plain action would, so it
            // is closed here, before listeners hear of the pick.
            m_wndMenu->close();
            Pick(FromQColor(colour));
        });
        // Entry 10 goes to row 10 / 8 = 1, column 10 % 8 = 2; the 40 colours fill five rows.
        layout->addWidget(button, static_cast<int>(i) / kPaletteColumns,
                          static_cast<int>(i) % kPaletteColumns);
    }
    auto* paletteAction = new QWidgetAction(m_wndMenu);
    paletteAction->setDefaultWidget(grid);
    m_wndMenu->addAction(paletteAction);

    QAction* more = m_wndMenu->addAction(QStringLiteral("More Colors..."));
    more->setObjectName(QLatin1String(kMoreName));
    connect(more, &QAction::triggered, this, &CColourPicker::PickMore);
}

void CColourPicker::Pick(COLORREF colour) {
    SetColour(colour);
    emit colourPicked(m_crColour);
}

void CColourPicker::PickMore() {
    QColorDialog dialog(ToQColor(m_crColour), this);
    // Any result but Accepted leaves the colour alone and emits nothing.
    if (m_runner(dialog) != QDialog::Accepted) return;
    Pick(FromQColor(dialog.selectedColor()));
}
