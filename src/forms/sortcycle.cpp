/*
 * Advances the per-column sort state on each title click, and keeps the direction text and arrow
 * image that the window chooses.
 */
#include "forms/sortcycle.h"

void SortCycle::click(int column)
{
    m_arrowColumn = column;
    if (m_lastColumn < 0 || m_lastColumn != column) {
        m_counter = 0;
        m_state = SortType::stNone;
        m_lastColumn = column;
    }
    switch (m_state) {
    case SortType::stNone:
        m_state = SortType::stAsc;
        ++m_counter;
        break;
    case SortType::stAsc:
        m_state = SortType::stDesc;
        break;
    case SortType::stDesc:
        m_state = SortType::stAsc;
        ++m_counter;
        // Forgetting the column makes the next click on it restart the cycle: ascending again,
        // with the counter back at 1.
        m_lastColumn = -1;
        break;
    }
}

void SortCycle::setDirection(const char* direction, int imageIndex)
{
    m_direction = direction;
    m_arrowImage = imageIndex;
}
