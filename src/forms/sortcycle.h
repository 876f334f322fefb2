#pragma once
// The sort state a grid keeps per title click. Consecutive clicks on one
// column give ascending, descending, ascending (arrow hidden), then start
// again; a click on another column starts at ascending. The grid never sorts
// data itself: the windows turn the state into an ORDER BY.
enum class SortType { stNone, stAsc, stDesc };

class SortCycle {
public:
    void click(int column);
    void reset() { *this = SortCycle(); }

    SortType lastSortType() const { return m_state; }
    int arrowColumn() const { return m_arrowColumn; }
    // The arrow shows only while the counter is 1.
    bool arrowVisible(int column) const { return column == m_arrowColumn && m_counter == 1 && m_state != SortType::stNone; }

    // Chosen by the window: " desc " or empty, and the arrow image (1 up, 2 down).
    void setDirection(const char* direction, int imageIndex);
    const char* direction() const { return m_direction; }
    int arrowImage() const { return m_arrowImage; }

private:
    SortType m_state = SortType::stNone;
    int m_lastColumn = -1;
    int m_counter = 0;
    int m_arrowColumn = -1;
    const char* m_direction = "";
    int m_arrowImage = 1;
};
