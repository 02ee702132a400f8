#pragma once
// The frame rate the player sees: frames presented over the wall-clock time they took, counted
// in windows of half a second, so the figure is what reached the screen rather than a guess from
// one frame's length (vsync, a slow driver and sleeping to the target rate all show as they are).

namespace eng {

class FrameRateCounter {
public:
    // How long each counted window lasts before the shown rate is renewed.
    static constexpr double WINDOW_SECONDS = 0.5;

    // One frame went to the screen at `nowSeconds` (any steady clock).
    void Presented(double nowSeconds);

    // Frames per second over the last finished window; 0 until one has finished.
    double Rate() const { return m_Rate; }
    // Frames per second from the first present to the last; 0 until two presents.
    double RunRate() const;
    // The longest gap between two presents in the last finished window, in seconds: a hitch
    // (a screen built in one frame) hides in an average but not here.
    double LongestFrame() const { return m_Longest; }
    long Presents() const { return m_Presents; }

private:
    long m_Presents = 0;
    double m_RunStart = 0.0;     // seconds, the first present
    double m_Last = 0.0;         // seconds, the latest present
    double m_WindowStart = 0.0;  // seconds, the present that opened the current window
    long m_WindowFrames = 0;     // presents after m_WindowStart in this window
    double m_WindowLongest = 0.0; // seconds, in the current window
    double m_Rate = 0.0;
    double m_Longest = 0.0;
};

} // namespace eng
