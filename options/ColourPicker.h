#pragma once
// A push button that shows a colour and, when pressed, offers a menu of colours: "Default" (the
// picker's default colour), a palette, and "More Colors..." (the colour dialog). Picking one sets
// the button's colour and reports it. Colours are 0x00BBGGRR, as the settings and files keep them.
#include <QPushButton>
#include <cstdint>
#include <functional>

class QColor;
class QDialog;
class QMenu;

class CColourPicker : public QPushButton {
    Q_OBJECT
public:
    using COLORREF = std::uint32_t;
    // Runs the colour dialog (QDialog::Accepted or Rejected).
    using DialogRunner = std::function<int(QDialog&)>;

    // Object names of the menu's actions and palette buttons, where tests find them.
    static constexpr const char* kDefaultName = "default";
    static constexpr const char* kMoreName = "more";

    explicit CColourPicker(DialogRunner runner, QWidget* parent = nullptr);

    COLORREF GetColour() const { return m_crColour; }
    void SetColour(COLORREF colour);
    COLORREF GetDefaultColour() const { return m_crDefault; }
    void SetDefaultColour(COLORREF colour);
    QMenu* GetMenu() const { return m_wndMenu; }

    static QColor ToQColor(COLORREF colour);
    static COLORREF FromQColor(const QColor& colour);

protected:
    // A disabled picker shows grey instead of its colour.
    void changeEvent(QEvent* event) override;

signals:
    // The user picked a colour (also the one shown already).
    void colourPicked(COLORREF colour);

private:
    void BuildMenu();
    void Pick(COLORREF colour);
    void PickMore();
    void UpdateSwatch();

    DialogRunner m_runner;
    QMenu* m_wndMenu = nullptr;
    QAction* m_defaultAction = nullptr;
    COLORREF m_crColour = 0;
    COLORREF m_crDefault = 0;
};
