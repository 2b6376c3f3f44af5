#pragma once
// Where the caret has been in the open text views, for Navigate Backward and Forward. A view is an
// opaque pointer here: the history never follows it, and each view removes its entries before it
// is destroyed.
#include <cstdint>
#include <vector>

class CView;

struct NavigationEntry {
    CView* view = nullptr;
    int32_t position = 0;

    bool IsEmpty() const { return view == nullptr; }
    friend bool operator==(const NavigationEntry&, const NavigationEntry&) = default;
};

inline constexpr int NAV_HISTORY_MAX = 20;

class CNavigationHistory {
public:
    // Adds nothing while a navigation step moves the caret (see NavigationScope).
    void Add(CView* view, int32_t position);
    void RemoveView(const CView* view);

    NavigationEntry Back();
    NavigationEntry Forward();
    bool CanGoBack() const;
    bool CanGoForward() const;

    NavigationEntry GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetCurrentIndex() const { return m_current; }

    // Held by the main frame while it activates the entry's frame and moves the caret there: the
    // caret moves that this causes are not new places to go back to.
    class NavigationScope {
    public:
        explicit NavigationScope(CNavigationHistory& history) : m_history(history) {
            ++m_history.m_navigating;
        }
        ~NavigationScope() { --m_history.m_navigating; }
        NavigationScope(const NavigationScope&) = delete;
        NavigationScope& operator=(const NavigationScope&) = delete;

    private:
        CNavigationHistory& m_history;
    };

private:
    std::vector<NavigationEntry> m_entries;
    int m_current = 0;
    int m_navigating = 0;
};
