#pragma once

namespace Framework {

/// The loading screen's one progress, from the first frame to the game's first frame, as a
/// fraction from 0 to 1: loading the scene fills the first part and the new scene's load chain
/// the rest, step by step, so the bar and the percentage only ever go forwards.
struct LoadingProgress
{
    /// The part of the whole that loading the scene itself takes.
    static constexpr float kSceneShare = 0.25f;

    /// The whole progress while the scene loads (`progress` from 0 to 1).
    static float OfSceneLoad(float progress);
    /// The whole progress at `step` of a load chain of `total` steps.
    static float OfLoadChain(int step, int total);
};

} // namespace Framework
