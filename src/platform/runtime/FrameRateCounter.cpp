#include "platform/runtime/FrameRateCounter.h"

namespace eng {

void FrameRateCounter::Presented(double nowSeconds)
{
    ++m_Presents;
    const double gap = nowSeconds - m_Last;
    m_Last = nowSeconds;
    if (m_Presents == 1) {
        // The first present only starts the clock: a rate is frames over the gaps between them.
        m_RunStart = m_WindowStart = nowSeconds;
        return;
    }
    ++m_WindowFrames;
    if (gap > m_WindowLongest) m_WindowLongest = gap;
    const double elapsed = nowSeconds - m_WindowStart;
    if (elapsed >= WINDOW_SECONDS) {
        m_Rate = double(m_WindowFrames) / elapsed;
        m_Longest = m_WindowLongest;
        m_WindowLongest = 0.0;
        m_WindowStart = nowSeconds;
        m_WindowFrames = 0;
    }
}

double FrameRateCounter::RunRate() const
{
    const double elapsed = m_Last - m_RunStart;
    return m_Presents >= 2 && elapsed > 0.0 ? double(m_Presents - 1) / elapsed : 0.0;
}

} // namespace eng
