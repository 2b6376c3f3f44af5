#pragma once
// The Syntax Coloring page's preview: "AaBbCcXxYyZz" in the style's colours, framed in black; grey
// while the page has no definitions.
#include <QWidget>
#include <cstdint>

class CSampleWnd : public QWidget {
    Q_OBJECT
public:
    explicit CSampleWnd(QWidget* parent = nullptr);

    void SetColours(std::uint32_t foreground, std::uint32_t background);
    void SetForeground(std::uint32_t colour);
    std::uint32_t GetForeground() const { return m_crForeground; }
    std::uint32_t GetBackground() const { return m_crBackground; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    std::uint32_t m_crForeground = 0;
    std::uint32_t m_crBackground;
};
