#pragma once

namespace Game {

class OpenedGeneratorPanel;

/// The tank-level popup as the floor panel sees it: before the popup opens, the panel of the floor
/// whose milestone upgrade is to be confirmed hands itself over; the popup buys through the panel
/// once the player confirms.
class IMilestoneConfirmation
{
public:
    virtual ~IMilestoneConfirmation() = default;

    virtual void SetPanel(OpenedGeneratorPanel& panel) = 0;

protected:
    IMilestoneConfirmation() = default;
    IMilestoneConfirmation(const IMilestoneConfirmation&) = default;
    IMilestoneConfirmation& operator=(const IMilestoneConfirmation&) = default;
};

} // namespace Game
