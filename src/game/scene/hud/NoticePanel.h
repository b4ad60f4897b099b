#pragma once

namespace Game {

/// The process-wide switch of the slide-in HUD notices: off when the program starts, written by
/// the screen stack at each change of the current screen. Main thread only.
class NoticePanel final
{
public:
    NoticePanel() = delete;

    static bool EnableNotices() { return s_enableNotices; }

    static void SetEnableNotices(bool enable) { s_enableNotices = enable; }

private:
    static inline bool s_enableNotices = false;
};

} // namespace Game
